#include "template_commands.h"

#include <QFile>
#include <QFileInfo>

#include "exceptions.h"
#include "template_files.h"
#include "template_pages.h"

namespace grifograf {

QStringView templateSuffix(TemplateFile file) {
    switch (file) {
        case TemplateFile::Pdf:
            return u".pdf";
        case TemplateFile::Svg:
            return u".svg";
        case TemplateFile::Dxf:
            return u".dxf";
        case TemplateFile::Csv:
            break;
    }
    return u".csv";
}

QString templateFileName(const QString& chosen, QStringView suffix) {
    const QString name = QFileInfo(chosen).fileName();
    if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive)) {
        return chosen;
    }
    return chosen + suffix.toString();
}

TemplateDialogs standardTemplateDialogs(TemplateDialogs given, QWidget* owner,
                                        FailureReporter& reporter) {
    const auto make = [owner](std::unique_ptr<SaveFileDialog>& dialog, const char* type) {
        if (!dialog) {
            dialog = std::make_unique<QtSaveDialog>(owner, QStringList{QLatin1String(type)});
        }
    };
    make(given.pdf, "PDF (*.pdf)");
    make(given.svg, "SVG (*.svg)");
    make(given.dxf, "DXF (*.dxf)");
    make(given.csv, "CSV (*.csv)");
    if (!given.settings) {
        given.settings = std::make_unique<QtTemplateSettingsEditor>(owner, reporter);
    }
    return given;
}

TemplateCommands::TemplateCommands(TemplateDialogs dialogs) : dialogs_(std::move(dialogs)) {}

TemplateGeometry TemplateCommands::buildGeometry() const {
    if (!calculation_) {
        throw Exception(NoCalculationToSave);
    }
    return buildTemplate(*calculation_, settings_);
}

SaveFileDialog& TemplateCommands::dialog(TemplateFile file) const {
    switch (file) {
        case TemplateFile::Pdf:
            return *dialogs_.pdf;
        case TemplateFile::Svg:
            return *dialogs_.svg;
        case TemplateFile::Dxf:
            return *dialogs_.dxf;
        case TemplateFile::Csv:
            break;
    }
    return *dialogs_.csv;
}

void TemplateCommands::save(TemplateFile file) {
    const TemplateGeometry drawing = buildGeometry();
    if (file == TemplateFile::Pdf) {
        // The pages are laid out before the dialog too: a template they cannot
        // hold (too many pages, a fitted page too large, no font) is refused
        // before a name is asked for.
        TemplatePages::forPaper(drawing, drawing.settings.paper);
    }
    SaveFileDialog& chooser = dialog(file);
    if (!chooser.execute()) {
        return;
    }
    // The name as the file system takes it, the way Qt makes names into bytes.
    const std::string fileName =
        QFile::encodeName(templateFileName(chooser.fileName(), templateSuffix(file))).toStdString();
    switch (file) {
        case TemplateFile::Pdf:
            saveTemplatePdf(fileName, drawing);
            break;
        case TemplateFile::Svg:
            saveTemplateSvg(fileName, drawing);
            break;
        case TemplateFile::Dxf:
            saveTemplateDxf(fileName, drawing);
            break;
        case TemplateFile::Csv:
            saveTemplateCsv(fileName, drawing);
            break;
    }
}

void TemplateCommands::editSettings(const std::string& decimalSeparator) {
    if (auto confirmed = dialogs_.settings->edit(settings_, decimalSeparator, calculation_)) {
        settings_ = *confirmed;
    }
}

}  // namespace grifograf
