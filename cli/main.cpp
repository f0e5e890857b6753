// grifograf-cli: the batch command. It links no Qt: the table, its JSON and
// the template's CSV it writes itself; a run that also wants a file drawn or
// written through Qt it hands, unchanged and before writing anything, to
// grifograf-cli-qt.

#include <unistd.h>

#include <climits>
#include <string>

#include "program.h"

#ifndef GRIFOGRAF_QT_PROGRAM
#define GRIFOGRAF_QT_PROGRAM "grifograf-cli-qt"
#endif

namespace {

// grifograf-cli-qt, at the same place relative to this program wherever the
// two are installed or built (GRIFOGRAF_QT_PROGRAM, from this one's folder).
std::string qtProgram() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    std::string folder;
    if (length > 0 && length < static_cast<ssize_t>(sizeof self)) {
        folder.assign(self, static_cast<size_t>(length));
        folder.resize(folder.rfind('/') + 1);
    }
    return folder + GRIFOGRAF_QT_PROGRAM;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int code = grifograf::runBatchProgram(argc, argv, nullptr);
    if (code != grifograf::ExitHandOver) {
        return code;
    }
    return grifograf::handOver(qtProgram(), argv);
}
