// grifograf-cli: the batch command. It links no Qt: the table, its JSON and
// the template's CSV it writes itself; a run that also wants a file drawn or
// written through Qt it hands, unchanged and before writing anything, to
// grifograf-cli-qt.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "program.h"

#ifndef GRIFOGRAF_QT_PROGRAM
#define GRIFOGRAF_QT_PROGRAM "grifograf-cli-qt"
#endif

namespace {

// grifograf-cli-qt, at the same place relative to this program wherever the
// two are installed or built (GRIFOGRAF_QT_PROGRAM, from this one's folder).
// Nothing, with errno set, when this program's own place is unknown: a path
// relative to the current folder would run whatever lies there.
std::optional<std::string> qtProgram() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length < 0) {
        return std::nullopt;
    }
    if (static_cast<size_t>(length) >= sizeof self) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    if (length == 0 || self[0] != '/') {
        errno = ENOENT;
        return std::nullopt;
    }
    std::string folder(self, static_cast<size_t>(length));
    folder.resize(folder.rfind('/') + 1);
    return folder + GRIFOGRAF_QT_PROGRAM;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int code = grifograf::runBatchProgram(argc, argv, nullptr);
    if (code != grifograf::ExitHandOver) {
        return code;
    }
    if (const std::optional<std::string> program = qtProgram()) {
        return grifograf::handOver(*program, argv);
    }
    std::fprintf(stderr, "grifograf-cli: cannot find grifograf-cli-qt: /proc/self/exe: %s\n",
                 std::strerror(errno));
    return grifograf::ExitFailure;
}
