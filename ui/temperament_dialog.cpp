/*
 * TemperamentDialog is a modal form with a steps spin box and an interval field. Each change of
 * either calls update, which works K out from the fields and shows it with the largest deviation
 * in cents, or shows the refusal's message and disables OK. coefficientText_ holds K's text only
 * while the fields give one. QtTemperamentAsker returns that text after OK. The constructor runs
 * update once before measuring the labels, so the first texts fix the width and heights a later
 * message keeps to.
 */
#include "temperament_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "decimal_text.h"
#include "equal_temperament.h"
#include "exceptions.h"
#include "number_text.h"

namespace grifograf {

namespace {

// The number of steps shown when the dialog opens.
constexpr int DefaultSteps = 12;
// The number of decimals of the deviation in cents.
constexpr int CentsDecimals = 6;

// `text` with `decimalSeparator` in place of its point.
std::string withSeparator(std::string text, const std::string& decimalSeparator) {
    // Only the first point is replaced, and a text without one comes back unchanged: "1.5" with
    // "," gives "1,5".
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

}  // namespace

TemperamentDialog::TemperamentDialog(std::string decimalSeparator, int32_t frets, QWidget* owner)
    : QDialog(owner), decimalSeparator_(std::move(decimalSeparator)), frets_(frets) {
    setWindowTitle(QStringLiteral("Коэффициент для равной темперации"));
    setObjectName(QStringLiteral("temperamentDialog"));
    auto* form = new QFormLayout;
    stepsBox = new QSpinBox(this);
    stepsBox->setObjectName(QStringLiteral("stepsBox"));
    stepsBox->setRange(MinTemperamentSteps, MaxTemperamentSteps);
    stepsBox->setValue(DefaultSteps);
    form->addRow(QStringLiteral("Число равных ступеней:"), stepsBox);
    intervalEdit = new QLineEdit(QStringLiteral("2"), this);
    intervalEdit->setObjectName(QStringLiteral("intervalEdit"));
    form->addRow(QStringLiteral("Интервал (отношение частот, 2 — октава):"), intervalEdit);

    coefficientLabel = new QLabel(this);
    coefficientLabel->setObjectName(QStringLiteral("coefficientLabel"));
    // Plain text, so that a message quoting what the user typed is never read as markup.
    coefficientLabel->setTextFormat(Qt::PlainText);
    // The coefficient can be selected with the mouse and copied from the label.
    coefficientLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    deviationLabel = new QLabel(this);
    deviationLabel->setObjectName(QStringLiteral("deviationLabel"));
    deviationLabel->setTextFormat(Qt::PlainText);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(coefficientLabel);
    layout->addWidget(deviationLabel);
    layout->addWidget(buttons);
    // The dialog keeps to its layout's size hint instead of being resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // setValue above ran before these connections, so the explicit update below is the first
    // calculation.
    connect(stepsBox, &QSpinBox::valueChanged, this, [this] { update(); });
    connect(intervalEdit, &QLineEdit::textChanged, this, [this] { update(); });
    update();
    // The dialog keeps the width of its first texts while a shorter message
    // stands in their place.
    textWidth_ = deviationLabel->sizeHint().width();
    // textWidth_ is still 0 during that first update, so a message shown then is not shortened.
    deviationLabel->setMinimumWidth(textWidth_);
    // Fixed minimum heights keep the labels from collapsing when the deviation label is cleared.
    coefficientLabel->setMinimumHeight(coefficientLabel->sizeHint().height());
    deviationLabel->setMinimumHeight(deviationLabel->sizeHint().height());
}

void TemperamentDialog::update() {
    // Cleared first, so that no earlier K outlasts this run, whatever way it ends.
    coefficientText_.reset();
    try {
        const int steps = stepsBox->value();
        const double ratio =
            toDouble(StrToFloat(intervalEdit->text().toStdString(), decimalSeparator_));
        const float K = equalTemperamentCoefficient(steps, ratio);
        coefficientText_ = grifograf::coefficientText(K, decimalSeparator_);
        // The deviation is taken over frets 1 to frets_, as the label below tells.
        const double cents = largestDeviationCents(K, steps, ratio, frets_);
        coefficientLabel->setText(QStringLiteral("K = ") +
                                  QString::fromStdString(*coefficientText_));
        coefficientLabel->setToolTip(QString());
        deviationLabel->setText(
            QStringLiteral("Наибольшее отклонение от точной темперации на ладах 1–%1: %2 цента")
                .arg(frets_)
                .arg(QString::fromStdString(
                    withSeparator(fixedDecimalsText(cents, CentsDecimals), decimalSeparator_))));
    } catch (const Exception& e) {
        // Told in place, without a box that waits: the user puts it right. A
        // message quoting a long text is shortened in the middle to the
        // dialog's width, and shown whole as the label's tip.
        coefficientText_.reset();
        const QString message = QString::fromStdString(errorBoxText(e.message()));
        // The message is elided in the middle to textWidth_, so a message quoting a long interval
        // text keeps its start and its end around "…".
        coefficientLabel->setText(textWidth_ > 0 ? coefficientLabel->fontMetrics().elidedText(
                                                       message, Qt::ElideMiddle, textWidth_)
                                                 : message);
        coefficientLabel->setToolTip(message);
        deviationLabel->clear();
        // While a value is refused, OK cannot confirm the dialog.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    // Enabled again after each success, since an earlier refusal may have disabled it.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
}

std::optional<std::string> QtTemperamentAsker::ask(const std::string& decimalSeparator,
                                                   int32_t frets) {
    // A new dialog for each question, so nothing typed at the last opening remains.
    TemperamentDialog dialog(decimalSeparator, frets, owner_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The optional is returned as update last left it.
    return dialog.coefficientText();
}

}  // namespace grifograf
