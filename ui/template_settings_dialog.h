#pragma once
// «Параметры шаблона…»: the template's settings in a small modal dialog,
// behind an interface so that tests answer it without a person.
//
//   current settings ──► a field for each of TemplateSettingTable: lengths
//                        written with the decimal separator in force, the
//                        strings' spread at the nut and at the saddle (empty:
//                        the default), the treble scale as it was typed
//                        (empty: M, a square board), the perpendicular fret,
//                        the paper list, the units list
//   OK ──► each text read as its setting's kind says (readSetting): a length
//          as the scale length is read, a text left blank as empty
//          ──► templateSettingsProblem
//          ──► buildTemplate with the last calculation that completed, where
//          there is one ──► accepted
//      a text that is no number, or settings that cannot be drawn: the error
//      box with the message the template commands would give, the field at
//      fault selected, the dialog left open
//   Cancel, Esc, the close button ──► nothing changes

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "template_geometry.h"
#include "template_settings.h"

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QWidget;

namespace grifograf {

class FailureReporter;

class TemplateSettingsEditor {
public:
    virtual ~TemplateSettingsEditor() = default;
    // Shows `current` for change, modally; the settings confirmed, or nothing
    // when the user cancelled. Settings that cannot draw `calculation` (the
    // last that completed, if any) are refused.
    virtual std::optional<TemplateSettings> edit(
        const TemplateSettings& current, const std::string& decimalSeparator,
        const std::optional<CompletedCalculation>& calculation) = 0;
};

class TemplateSettingsDialog : public QDialog {
public:
    // A refusal goes to `reporter`, as every failure does. With a
    // `calculation`, settings that cannot draw its template are refused.
    TemplateSettingsDialog(const TemplateSettings& current, std::string decimalSeparator,
                           FailureReporter& reporter, QWidget* owner = nullptr,
                           std::optional<CompletedCalculation> calculation = std::nullopt);

    // One field per setting of TemplateSettingTable, in its order: a list
    // for a paper or units, a line edit for the others; null for a field
    // that names no setting of that kind.
    QLineEdit* edit(std::string_view field) const;
    QComboBox* list(std::string_view field) const;
    QDialogButtonBox* buttons;

    // Once accepted: the settings read from the fields.
    const TemplateSettings& settings() const { return settings_; }

    // Reads the fields; refuses (and stays open) where they do not make settings.
    void accept() override;

private:
    // The settings the fields give; raises EConvertError or ETemplateError.
    TemplateSettings read() const;
    // Whether the calculation's template can be drawn with `settings`.
    bool drawable(const TemplateSettings& settings) const;

    // Each setting's control, in the table's order.
    std::vector<QWidget*> controls_;
    TemplateSettings current_;
    std::string decimalSeparator_;
    std::optional<CompletedCalculation> calculation_;
    FailureReporter& reporter_;
    TemplateSettings settings_;
};

// A length as the dialog shows it: the shortest text that reads back, with
// `decimalSeparator` in place of the point.
QString lengthFieldText(double millimetres, const std::string& decimalSeparator);

// The dialog made anew at each opening, owned by `owner`.
class QtTemplateSettingsEditor : public TemplateSettingsEditor {
public:
    QtTemplateSettingsEditor(QWidget* owner, FailureReporter& reporter)
        : owner_(owner), reporter_(reporter) {}
    std::optional<TemplateSettings> edit(
        const TemplateSettings& current, const std::string& decimalSeparator,
        const std::optional<CompletedCalculation>& calculation) override;

private:
    QWidget* owner_;
    FailureReporter& reporter_;
};

}  // namespace grifograf
