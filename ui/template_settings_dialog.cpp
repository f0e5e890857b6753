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

// Selects a field's text for the user to put right.
void selectField(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

// Reads a field's text with `read`; on a failure the field is selected.
template <typename Read>
auto readField(QLineEdit* edit, Read read) {
    try {
        return read(edit->text().toStdString());
    } catch (...) {
        selectField(edit);
        throw;
    }
}

// Reads one length field. A text left as the dialog showed it keeps the
// value exactly; another is read as the scale length is read.
double readLength(QLineEdit* edit, std::optional<double> shown,
                  const std::string& decimalSeparator) {
    if (shown && edit->text() == lengthFieldText(*shown, decimalSeparator)) {
        return *shown;
    }
    return readField(edit, [&](const std::string& text) {
        return toDouble(StrToFloat(text, decimalSeparator));
    });
}

// A field with nothing but blanks in it is left empty: the default.
bool leftEmpty(const QLineEdit* edit) {
    return edit->text().trimmed().isEmpty();
}

std::optional<double> readOptionalLength(QLineEdit* edit, std::optional<double> shown,
                                         const std::string& decimalSeparator) {
    if (leftEmpty(edit)) {
        return std::nullopt;
    }
    return readLength(edit, shown, decimalSeparator);
}

// A list of lengths, one for each string or one for all; left as the dialog
// showed it, it keeps the values exactly.
std::vector<double> readLengths(QLineEdit* edit, const std::vector<double>& shown,
                                const std::string& decimalSeparator) {
    if (leftEmpty(edit)) {
        return {};
    }
    if (edit->text() == QString::fromStdString(lengthListText(shown, decimalSeparator))) {
        return shown;
    }
    return readField(
        edit, [&](const std::string& text) { return readLengthList(text, decimalSeparator); });
}

// One setting of the settings, copied from `from` to `to`.
template <auto Member>
void copySetting(TemplateSettings& to, const TemplateSettings& from) {
    to.*Member = from.*Member;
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
    auto field = [&](const char* name, const QString& text, const QString& label,
                     const QString& placeholder = {}) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        edit->setPlaceholderText(placeholder);
        form->addRow(label, edit);
        return edit;
    };
    const auto length = [this](double value) { return lengthFieldText(value, decimalSeparator_); };
    const auto optionalLength = [&](const std::optional<double>& value) {
        return value ? length(*value) : QString();
    };
    nutWidthEdit =
        field("nutWidthEdit", length(current.nutWidth), QStringLiteral("Ширина у порожка, мм:"));
    endWidthEdit = field("endWidthEdit", length(current.endWidth),
                         QStringLiteral("Ширина у последнего лада, мм:"));
    endMarginEdit = field("endMarginEdit", length(current.endMargin),
                          QStringLiteral("Запас за последним ладом, мм:"));
    slotWidthEdit = field("slotWidthEdit", length(current.slotWidth),
                          QStringLiteral("Ширина прорези, мм (0 — осевые линии):"));
    nutStringsEdit = field("nutStringsEdit", optionalLength(current.nutStrings),
                           QStringLiteral("Между крайними струнами у порожка, мм:"),
                           QStringLiteral("пусто — ширина без %1 мм").arg(length(NutStringsInset)));
    saddleStringsEdit = field("saddleStringsEdit", optionalLength(current.saddleStrings),
                              QStringLiteral("Между крайними струнами у седла, мм:"),
                              QStringLiteral("пусто — %1 мм").arg(length(DefaultSaddleStrings)));
    trebleScaleEdit = field("trebleScaleEdit", QString::fromStdString(current.trebleScale),
                            QStringLiteral("Мензура 1-й струны, мм:"),
                            QStringLiteral("пусто — M, лады без веера"));
    perpendicularFretEdit =
        field("perpendicularFretEdit", QString::fromStdString(IntToStr(current.perpendicularFret)),
              QStringLiteral("Перпендикулярный лад (0 — порожек):"));

    saddleSetbacksEdit =
        field("saddleSetbacksEdit",
              QString::fromStdString(lengthListText(current.saddleSetbacks, decimalSeparator_)),
              QStringLiteral("Вынос седла по струнам, мм:"),
              QStringLiteral("пусто — нет; 1-я/2-я/…, одно — для всех"));
    nutOffsetsEdit =
        field("nutOffsetsEdit",
              QString::fromStdString(lengthListText(current.nutOffsets, decimalSeparator_)),
              QStringLiteral("Сдвиг порожка к седлу по струнам, мм:"),
              QStringLiteral("пусто — нет; 1-я/2-я/…, одно — для всех"));
    zeroFretEdit = field("zeroFretEdit", optionalLength(current.zeroFret),
                         QStringLiteral("Нулевой лад, порожек за ним на, мм:"),
                         QStringLiteral("пусто — без нулевого лада"));
    shortStringEdit =
        field("shortStringEdit", QString::fromStdString(shortStringText(current.shortString)),
              QStringLiteral("Струна от лада (струна@лад):"),
              QStringLiteral("пусто — нет; 5@5 — пятая струна банджо"));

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
    // Read in the order shown: the first text that is no number is refused.
    TemplateSettings s;
    s.nutWidth = readLength(nutWidthEdit, current_.nutWidth, decimalSeparator_);
    s.endWidth = readLength(endWidthEdit, current_.endWidth, decimalSeparator_);
    s.endMargin = readLength(endMarginEdit, current_.endMargin, decimalSeparator_);
    s.slotWidth = readLength(slotWidthEdit, current_.slotWidth, decimalSeparator_);
    s.nutStrings = readOptionalLength(nutStringsEdit, current_.nutStrings, decimalSeparator_);
    s.saddleStrings =
        readOptionalLength(saddleStringsEdit, current_.saddleStrings, decimalSeparator_);
    // The treble scale is read by the template itself, with the separator of
    // the calculation it goes with.
    if (!leftEmpty(trebleScaleEdit)) {
        s.trebleScale = trebleScaleEdit->text().toStdString();
    }
    s.perpendicularFret = readField(perpendicularFretEdit, StrToInt);
    s.saddleSetbacks = readLengths(saddleSetbacksEdit, current_.saddleSetbacks, decimalSeparator_);
    s.nutOffsets = readLengths(nutOffsetsEdit, current_.nutOffsets, decimalSeparator_);
    s.zeroFret = readOptionalLength(zeroFretEdit, current_.zeroFret, decimalSeparator_);
    s.shortString = leftEmpty(shortStringEdit)
                        ? std::nullopt
                        : readField(shortStringEdit,
                                    [](const std::string& text) { return readShortString(text); });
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
        const std::pair<QLineEdit*, void (*)(TemplateSettings&, const TemplateSettings&)> fields[] =
            {{nutWidthEdit, copySetting<&TemplateSettings::nutWidth>},
             {endWidthEdit, copySetting<&TemplateSettings::endWidth>},
             {endMarginEdit, copySetting<&TemplateSettings::endMargin>},
             {slotWidthEdit, copySetting<&TemplateSettings::slotWidth>},
             {nutStringsEdit, copySetting<&TemplateSettings::nutStrings>},
             {saddleStringsEdit, copySetting<&TemplateSettings::saddleStrings>},
             {trebleScaleEdit, copySetting<&TemplateSettings::trebleScale>},
             {perpendicularFretEdit, copySetting<&TemplateSettings::perpendicularFret>},
             {saddleSetbacksEdit, copySetting<&TemplateSettings::saddleSetbacks>},
             {nutOffsetsEdit, copySetting<&TemplateSettings::nutOffsets>},
             {zeroFretEdit, copySetting<&TemplateSettings::zeroFret>},
             {shortStringEdit, copySetting<&TemplateSettings::shortString>}};
        for (const auto& [edit, copy] : fields) {
            TemplateSettings alone;
            copy(alone, s);
            if (problemOf(alone)) {
                selectField(edit);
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
