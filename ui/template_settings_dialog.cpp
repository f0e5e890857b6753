#include "template_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "number_text.h"
#include "reporting.h"

namespace grifograf {

namespace {

// Reads one length field. A text left as the dialog showed it keeps the
// value exactly; another is read as the scale length is read. On a failure
// the field is selected for the user to put right.
double readLength(QLineEdit* edit, double shown, const std::string& decimalSeparator) {
    if (edit->text() == lengthFieldText(shown, decimalSeparator)) {
        return shown;
    }
    try {
        return toDouble(StrToFloat(edit->text().toStdString(), decimalSeparator));
    } catch (...) {
        edit->setFocus();
        edit->selectAll();
        throw;
    }
}

}  // namespace

QString lengthFieldText(double millimetres, const std::string& decimalSeparator) {
    return QString::fromStdString(settingText(millimetres, decimalSeparator));
}

TemplateSettingsDialog::TemplateSettingsDialog(const TemplateSettings& current,
                                               std::string decimalSeparator,
                                               FailureReporter& reporter, QWidget* owner,
                                               std::optional<CompletedCalculation> calculation)
    : QDialog(owner),
      current_(current),
      decimalSeparator_(std::move(decimalSeparator)),
      calculation_(std::move(calculation)),
      reporter_(reporter),
      settings_(current) {
    setWindowTitle(QStringLiteral("Параметры шаблона"));
    setObjectName(QStringLiteral("templateSettingsDialog"));
    auto* form = new QFormLayout;
    auto field = [&](const char* name, double value, const QString& label) {
        auto* edit = new QLineEdit(lengthFieldText(value, decimalSeparator_), this);
        edit->setObjectName(QLatin1String(name));
        form->addRow(label, edit);
        return edit;
    };
    nutWidthEdit = field("nutWidthEdit", current.nutWidth, QStringLiteral("Ширина у порожка, мм:"));
    endWidthEdit =
        field("endWidthEdit", current.endWidth, QStringLiteral("Ширина у последнего лада, мм:"));
    endMarginEdit =
        field("endMarginEdit", current.endMargin, QStringLiteral("Запас за последним ладом, мм:"));
    slotWidthEdit = field("slotWidthEdit", current.slotWidth,
                          QStringLiteral("Ширина прорези, мм (0 — осевые линии):"));

    paperList = new QComboBox(this);
    paperList->setObjectName(QStringLiteral("paperList"));
    for (const Paper& item : Papers) {
        paperList->addItem(
            QString::fromUtf8(item.label.data(), static_cast<qsizetype>(item.label.size())),
            static_cast<int>(item.paper));
    }
    paperList->setCurrentIndex(paperList->findData(static_cast<int>(current.paper)));
    form->addRow(QStringLiteral("Бумага для pdf:"), paperList);

    unitsList = new QComboBox(this);
    unitsList->setObjectName(QStringLiteral("unitsList"));
    for (const Unit& item : Units) {
        unitsList->addItem(
            QString::fromUtf8(item.label.data(), static_cast<qsizetype>(item.label.size())),
            static_cast<int>(item.units));
    }
    unitsList->setCurrentIndex(unitsList->findData(static_cast<int>(current.units)));
    form->addRow(QStringLiteral("Единицы подписей и csv:"), unitsList);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TemplateSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TemplateSettings TemplateSettingsDialog::read() const {
    const std::pair<QLineEdit*, double TemplateSettings::*> fields[] = {
        {nutWidthEdit, &TemplateSettings::nutWidth},
        {endWidthEdit, &TemplateSettings::endWidth},
        {endMarginEdit, &TemplateSettings::endMargin},
        {slotWidthEdit, &TemplateSettings::slotWidth}};
    TemplateSettings s;
    for (const auto& [edit, length] : fields) {
        s.*length = readLength(edit, current_.*length, decimalSeparator_);
    }
    s.paper = static_cast<PaperSize>(paperList->currentData().toInt());
    s.units = static_cast<LengthUnit>(unitsList->currentData().toInt());
    // The settings' own problem first, then what the template of the last
    // completed calculation would refuse in them; a calculation that no
    // settings can draw (the default ones cannot) is the calculation's
    // problem, which the template commands report.
    const auto problemOf = [this](const TemplateSettings& settings) -> std::optional<std::string> {
        if (auto problem = templateSettingsProblem(settings)) {
            return problem;
        }
        if (calculation_ && drawable(TemplateSettings{})) {
            try {
                buildTemplate(*calculation_, settings);
            } catch (const ETemplateError& e) {
                return e.message();
            }
        }
        return std::nullopt;
    };
    if (const auto problem = problemOf(s)) {
        // The field at fault: the one whose value alone, among the defaults,
        // is refused too.
        for (const auto& [edit, length] : fields) {
            TemplateSettings alone;
            alone.*length = s.*length;
            if (problemOf(alone)) {
                edit->setFocus();
                edit->selectAll();
                break;
            }
        }
        throw ETemplateError(*problem);
    }
    return s;
}

bool TemplateSettingsDialog::drawable(const TemplateSettings& settings) const {
    try {
        buildTemplate(*calculation_, settings);
        return true;
    } catch (const ETemplateError&) {
        return false;
    }
}

void TemplateSettingsDialog::accept() {
    runGuarded(reporter_, [this] {
        settings_ = read();
        QDialog::accept();
    });
}

std::optional<TemplateSettings> QtTemplateSettingsEditor::edit(
    const TemplateSettings& current, const std::string& decimalSeparator,
    const std::optional<CompletedCalculation>& calculation) {
    TemplateSettingsDialog dialog(current, decimalSeparator, reporter_, owner_, calculation);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.settings();
}

}  // namespace grifograf
