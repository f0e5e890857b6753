#pragma once
// What both programs of the batch command do around runCli: grifograf-cli,
// which links no Qt, and grifograf-cli-qt, which writes the PDF through Qt
// and which grifograf-cli runs, unchanged, for a run that wants the PDF.
//
//   closed standard descriptors taken by /dev/null; SIGINT, SIGTERM, SIGHUP
//     caught ──► runCli(arguments, the locale's separator, qt)
//     ──► stdout written and checked ──► stderr ──► exit code

#include "cli.h"

namespace grifograf {

// Runs the command as a program does. With `qt` null, a run that needs Qt
// writes nothing and returns ExitHandOver, with SIGINT, SIGTERM and SIGHUP
// left blocked so that none is lost before the other program catches it.
int runBatchProgram(int argc, char* argv[], QtFiles* qt);

// Runs `program` (a path) in place of this process with the same arguments,
// standard descriptors and environment; a stop asked for before is reported
// instead. Returns only when it cannot: the exit code, with the message
// written to stderr.
int handOver(const std::string& program, char* argv[]);

}  // namespace grifograf
