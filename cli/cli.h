#pragma once
// The batch command: the window's calculation without a window.
//
//   options ──► CalculationInputs + decimal separator ──► CalcFretTable
//     ──► "r<TAB>text" lines, or one JSON object, on stdout
//     ──► --html FILE: the table page, as the window saves it
//     ──► --bmp FILE: DrawFretboard as well, and the picture file
//
// Exit codes: 0 done, 1 the calculation (or a file) failed, 2 a usage error.

#include <ostream>
#include <string>
#include <vector>

namespace grifograf {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Runs the command with its arguments (without the program name).
// `systemSeparator` is the decimal separator used when --decimal is absent.
int RunCli(const std::vector<std::string>& arguments, const std::string& systemSeparator,
           std::ostream& out, std::ostream& err);

}  // namespace grifograf
