/*
 * TemplateCommands saves a template of the held calculation as PDF, SVG, DXF or CSV, and edits the
 * template's settings, through dialogs behind interfaces. standardTemplateDialogs fills each empty
 * slot of a TemplateDialogs with Qt's dialogs and keeps any slot already filled. save builds the
 * geometry first and lays out the PDF pages. Only then does it ask for a name, add the kind's
 * suffix where it is missing, and write the file. Failures are raised out of the commands.
 */
#include "template_commands.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <utility>

#include "exceptions.h"
#include "template_files.h"
#include "template_pages.h"

namespace grifograf {

namespace {

QString qtText(std::string_view utf8) {
    // The length is passed explicitly, so the view need not end in a null character.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Each kind's dialog among the commands' dialogs.
std::unique_ptr<SaveFileDialog>& dialogOf(TemplateDialogs& dialogs, TemplateFile file) {
    // Maps each kind to its member of TemplateDialogs and is searched in order.
    constexpr std::pair<TemplateFile, std::unique_ptr<SaveFileDialog> TemplateDialogs::*>
        Members[] = {{TemplateFile::Pdf, &TemplateDialogs::pdf},
                     {TemplateFile::Svg, &TemplateDialogs::svg},
                     {TemplateFile::Dxf, &TemplateDialogs::dxf},
                     {TemplateFile::Csv, &TemplateDialogs::csv}};
    for (const auto& [kind, member] : Members) {
        if (kind == file) {
            return dialogs.*member;
        }
    }
    // A kind not in the table falls back on the CSV dialog.
    return dialogs.csv;
}

}  // namespace

QStringView templateSuffix(TemplateFile file) {
    // Made once, so that the views stay valid.
    static const auto suffixes = [] {
        std::array<QString, TemplateFileKinds.size()> texts;
        for (size_t i = 0; i < TemplateFileKinds.size(); ++i) {
            texts[i] = qtText(TemplateFileKinds[i].suffix);
        }
        return texts;
    }();
    // The suffixes keep the order of TemplateFileKinds, so the index found there picks the text.
    for (size_t i = 0; i < TemplateFileKinds.size(); ++i) {
        if (TemplateFileKinds[i].file == file) {
            return suffixes[i];
        }
    }
    // A kind not listed gets the first suffix.
    return suffixes.front();
}

QString templateFileName(const QString& chosen, QStringView suffix) {
    const QString name = QFileInfo(chosen).fileName();
    // The strict length check means a name that is only the suffix still gets one added. With a
    // suffix ".pdf", the name ".pdf" becomes ".pdf.pdf", while "Plan.PDF" stays as chosen because
    // case is ignored.
    if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive)) {
        return chosen;
    }
    return chosen + suffix.toString();
}

TemplateDialogs standardTemplateDialogs(TemplateDialogs given, QWidget* owner,
                                        FailureReporter& reporter) {
    for (const TemplateFileKind& kind : TemplateFileKinds) {
        std::unique_ptr<SaveFileDialog>& dialog = dialogOf(given, kind.file);
        // Only empty slots are filled, so a dialog handed in is used as it is.
        if (!dialog) {
            // Each default dialog lists only its own kind's filter.
            dialog = std::make_unique<QtSaveDialog>(owner, QStringList{qtText(kind.filter)});
        }
    }
    if (!given.settings) {
        given.settings = std::make_unique<QtTemplateSettingsEditor>(owner, reporter);
    }
    return given;
}

TemplateCommands::TemplateCommands(TemplateDialogs dialogs) : dialogs_(std::move(dialogs)) {}

TemplateGeometry TemplateCommands::buildGeometry() const {
    if (!calculation_) {
        // With no calculation held there is nothing to save, and this is refused before any dialog
        // opens.
        throw Exception(NoCalculationToSave);
    }
    return buildTemplate(*calculation_, settings_);
}

SaveFileDialog& TemplateCommands::dialog(TemplateFile file) const {
    // dialogOf takes a non-const set, hence the cast. Executing the dialog changes its own state.
    return *dialogOf(const_cast<TemplateDialogs&>(dialogs_), file);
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
    // The geometry built before the dialog is the one written; it is not rebuilt.
    saveTemplateFile(file, fileName, drawing);
}

void TemplateCommands::editSettings(const std::string& decimalSeparator) {
    // A cancelled edit keeps the old settings. The calculation is passed as it stands, which may
    // be empty.
    if (auto confirmed = dialogs_.settings->edit(settings_, decimalSeparator, calculation_)) {
        settings_ = *confirmed;
    }
}

}  // namespace grifograf
