#pragma once
// The window's template commands: the full-size template's four files, saved
// from the last calculation that completed, and the template's settings.
//
//   calculate() ──► forgetCalculation() ──► runCalculationCommand
//               ──completed──► keepCalculation(completedCalculation(...))
//   pdf1, svg1, dxf1, csv1 ──► buildGeometry(): buildTemplate(the calculation kept, the settings)
//       (pdf1: and its pages, TemplatePages) ──► the format's save dialog ──► templateFileName
//       (suffix unless the name has it) ──► saveTemplatePdf / Svg / Dxf / Csv
//   templateSettings1 ──► TemplateSettingsEditor ──► the settings, kept while the program runs
//
// Nothing here recomputes the table: a command uses the calculation kept, or
// raises when none is. Every failure is raised for the window's guard.

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <string>

#include "save_dialogs.h"
#include "template_geometry.h"
#include "template_settings_dialog.h"

namespace grifograf {

class FailureReporter;

// ".pdf", ".svg", ".dxf" or ".csv" (TemplateFileKinds).
QStringView templateSuffix(TemplateFile file);

// The name a template file is saved under: `chosen` as it stands when its
// last component already ends in `suffix` in any letter case ("a.PDF") after
// at least one other character; otherwise `chosen` with `suffix` appended
// ("x.tar" gives "x.tar.pdf", ".pdf" gives ".pdf.pdf").
QString templateFileName(const QString& chosen, QStringView suffix);

// The template commands' dialogs; where one is missing, standardTemplateDialogs
// makes Qt's own.
struct TemplateDialogs {
    std::unique_ptr<SaveFileDialog> pdf = nullptr;
    std::unique_ptr<SaveFileDialog> svg = nullptr;
    std::unique_ptr<SaveFileDialog> dxf = nullptr;
    std::unique_ptr<SaveFileDialog> csv = nullptr;
    std::unique_ptr<TemplateSettingsEditor> settings = nullptr;
};

// `given` with every missing dialog made: Qt's file dialog listing the one
// type, and the settings dialog reporting its refusals to `reporter`.
TemplateDialogs standardTemplateDialogs(TemplateDialogs given, QWidget* owner,
                                        FailureReporter& reporter);

class TemplateCommands {
public:
    explicit TemplateCommands(TemplateDialogs dialogs);

    void forgetCalculation() { calculation_.reset(); }
    void keepCalculation(CompletedCalculation calculation) {
        calculation_ = std::move(calculation);
    }
    const std::optional<CompletedCalculation>& calculation() const { return calculation_; }
    const TemplateSettings& settings() const { return settings_; }

    // The template of the calculation kept, with the settings: what every
    // template command (saving, and printing) draws. Raises an Exception
    // NoCalculationToSave without a calculation, and ETemplateError for one
    // that cannot be drawn.
    TemplateGeometry buildGeometry() const;

    // Builds the template first (and for the PDF lays out its pages), so that
    // a refusal comes before any dialog; then asks for the name and saves. A
    // cancelled dialog saves nothing.
    void save(TemplateFile file);

    // Opens the settings dialog; confirmed settings replace the kept ones.
    void editSettings(const std::string& decimalSeparator);

private:
    SaveFileDialog& dialog(TemplateFile file) const;

    TemplateDialogs dialogs_;
    std::optional<CompletedCalculation> calculation_;
    TemplateSettings settings_;
};

}  // namespace grifograf
