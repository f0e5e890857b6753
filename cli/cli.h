#pragma once
// The batch command: the window's calculation without a window.
//
//   options ──► CalculationInputs + decimal separator ──► CalcFretTable
//     (--edo N/R: equalTemperamentCoefficient ──► coefficientText, the
//      coefficient's text as if typed with --coef)
//     ──► "r<TAB>text" lines, or one JSON object, on stdout
//     ──► --html FILE: the table page, as the window saves it
//     ──► --bmp FILE: DrawFretboard as well, and the picture file
//     ──► --csv/--svg/--dxf/--pdf FILE: the full-size template, built from the
//         completed calculation and the template options before any file is written
//
// Two programs run it. grifograf-cli links no Qt: it prints the table and the
// JSON and writes every file but the PDF itself (the picture's glyphs come
// from a table made at build time). A run that wants the PDF, whose pages
// need Qt's fonts and painter, it hands over, unchanged, to grifograf-cli-qt,
// which gives runCli the PDF's writer (QtFiles).
//
// Exit codes: 0 done, 1 the calculation (or a file) failed, 2 a usage error,
// 128 + N stopped by signal N (SIGINT, SIGTERM, SIGHUP; see requestSaveStop).

#include <ostream>
#include <string>
#include <vector>

#include "template_geometry.h"

namespace grifograf {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int ExitSignalBase = 128;
// Returned by runCli alone, never a program's exit code: the run needs QtFiles.
constexpr int ExitHandOver = -1;

// The template's PDF, which the command writes through Qt.
class QtFiles {
public:
    virtual ~QtFiles() = default;
    // Lays out the PDF's pages, raising what refuses them before any file is
    // written: pages beyond the page cap, a fitted page too large, no font
    // with Cyrillic letters. Qt's fonts need the application object, which
    // the program makes here, and only here.
    virtual void layOutTemplatePdf(const TemplateGeometry& geometry) = 0;
    // Writes the pages laid out.
    virtual void saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry) = 0;
};

// Runs the command with its arguments (without the program name), each as
// the bytes given; a file name is used exactly so. `systemSeparator` is the
// decimal separator used when --decimal is absent. With `qt` null, a run that
// needs it returns ExitHandOver once the arguments are read and before
// anything is written or saved; usage errors, --help and --version never
// need it.
int runCli(const std::vector<std::string>& arguments, const std::string& systemSeparator,
           std::ostream& out, std::ostream& err, QtFiles* qt);

// The message for a stop by `signal`; `fileName` is the file being saved, if
// any, and `partlyWritten` says that part of it went into a stream already.
std::string stopMessage(int signal, const std::string& fileName, bool partlyWritten = false);

}  // namespace grifograf
