#include "template_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <type_traits>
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

// A field with nothing but blanks in it is left empty: the default.
bool leftEmpty(const QLineEdit* edit) {
    return edit->text().trimmed().isEmpty();
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A paper's or units' list, each entry's label with its enumerator as the data.
QComboBox* choiceList(SettingKind kind, QWidget* owner) {
    auto* list = new QComboBox(owner);
    if (kind == SettingKind::Paper) {
        for (const Paper& item : Papers) {
            list->addItem(fromUtf8(item.label), static_cast<int>(item.paper));
        }
    } else {
        for (const Unit& item : Units) {
            list->addItem(fromUtf8(item.label), static_cast<int>(item.units));
        }
    }
    return list;
}

bool isChoice(const TemplateSetting& setting) {
    return setting.kind() == SettingKind::Paper || setting.kind() == SettingKind::Units;
}

// A paper's or units' enumerator as its list's data, and back.
int choiceData(const TemplateSetting& setting, const TemplateSettings& settings) {
    return std::visit(
        [&](auto member) {
            if constexpr (std::is_enum_v<std::decay_t<decltype(settings.*member)>>) {
                return static_cast<int>(settings.*member);
            } else {
                return -1;
            }
        },
        setting.member);
}

void setChoice(const TemplateSetting& setting, TemplateSettings& settings, int data) {
    std::visit(
        [&](auto member) {
            using Value = std::decay_t<decltype(settings.*member)>;
            if constexpr (std::is_enum_v<Value>) {
                settings.*member = static_cast<Value>(data);
            }
        },
        setting.member);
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
    for (const TemplateSetting& setting : TemplateSettingTable) {
        QWidget* control = nullptr;
        if (isChoice(setting)) {
            auto* list = choiceList(setting.kind(), this);
            list->setCurrentIndex(list->findData(choiceData(setting, current)));
            control = list;
        } else {
            auto* edit = new QLineEdit(
                fromUtf8(settingValueText(setting, current, decimalSeparator_)), this);
            edit->setPlaceholderText(fromUtf8(
                settingDescription(setting, setting.dialogPlaceholder, decimalSeparator_)));
            control = edit;
        }
        control->setObjectName(fromUtf8(setting.dialogObject));
        form->addRow(fromUtf8(setting.dialogLabel), control);
        controls_.push_back(control);
    }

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
    for (size_t i = 0; i < TemplateSettingTable.size(); ++i) {
        const TemplateSetting& setting = TemplateSettingTable[i];
        if (isChoice(setting)) {
            setChoice(setting, s, static_cast<QComboBox*>(controls_[i])->currentData().toInt());
            continue;
        }
        auto* edit = static_cast<QLineEdit*>(controls_[i]);
        // A text left as the dialog showed it keeps the value exactly, and a
        // field left blank is empty. The treble scale is read by the
        // template itself, with the separator of the calculation it goes with.
        if (edit->text() == fromUtf8(settingValueText(setting, current_, decimalSeparator_))) {
            copySetting(setting, s, current_);
        } else if (setting.mayBeEmpty() && leftEmpty(edit)) {
            readSetting(setting, s, "", decimalSeparator_);
        } else {
            readField(edit, [&](const std::string& text) {
                readSetting(setting, s, text, decimalSeparator_);
            });
        }
    }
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
        for (size_t i = 0; i < TemplateSettingTable.size(); ++i) {
            TemplateSettings alone;
            copySetting(TemplateSettingTable[i], alone, s);
            if (auto* edit = qobject_cast<QLineEdit*>(controls_[i]); edit && problemOf(alone)) {
                selectField(edit);
                break;
            }
        }
        throw ETemplateError(*problem);
    }
    return s;
}

QLineEdit* TemplateSettingsDialog::edit(std::string_view field) const {
    const TemplateSetting* setting = templateSetting(field);
    return setting ? qobject_cast<QLineEdit*>(
                         controls_[static_cast<size_t>(setting - TemplateSettingTable.data())])
                   : nullptr;
}

QComboBox* TemplateSettingsDialog::list(std::string_view field) const {
    const TemplateSetting* setting = templateSetting(field);
    return setting ? qobject_cast<QComboBox*>(
                         controls_[static_cast<size_t>(setting - TemplateSettingTable.data())])
                   : nullptr;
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
