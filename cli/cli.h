#pragma once
// The batch command: the window's calculation without a window.
//
//   options ──► CalculationInputs + decimal separator ──► CalcFretTable
//     ──► "r<TAB>text" lines, or one JSON object, on stdout
//     ──► --html FILE: the table page, as the window saves it
//     ──► --bmp FILE: DrawFretboard as well, and the picture file
//     ──► --csv/--svg/--dxf/--pdf FILE: the full-size template, built from the
//         completed calculation and the template options before any file is written
//
// Exit codes: 0 done, 1 the calculation (or a file) failed, 2 a usage error,
// 128 + N stopped by signal N (SIGINT, SIGTERM, SIGHUP; see requestSaveStop).

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace grifograf {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int ExitSignalBase = 128;

// Runs the command with its arguments (without the program name), each as
// the bytes given; a file name is used exactly so. `systemSeparator` is the
// decimal separator used when --decimal is absent. `beforeDrawing` runs once
// before the calculation when a picture (--bmp) or a PDF (--pdf) is wanted:
// the program makes its Qt application there, and none at all otherwise.
int runCli(const std::vector<std::string>& arguments, const std::string& systemSeparator,
           std::ostream& out, std::ostream& err, const std::function<void()>& beforeDrawing = {});

// The message for a stop by `signal`; `fileName` is the file being saved, if any.
std::string stopMessage(int signal, const std::string& fileName);

}  // namespace grifograf
