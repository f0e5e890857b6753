// grifograf-cli: the batch command. It links no Qt: the table, its JSON and
// every file but the PDF it writes itself; a run that also wants the PDF,
// written through Qt, it hands, unchanged and before writing anything, to
// grifograf-cli-qt.

#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "program.h"

#ifndef GRIFOGRAF_QT_PROGRAM
#define GRIFOGRAF_QT_PROGRAM "grifograf-cli-qt"
#endif
#ifndef GRIFOGRAF_INSTALLED_QT_PROGRAM
#define GRIFOGRAF_INSTALLED_QT_PROGRAM "/usr/libexec/grifograf/grifograf-cli-qt"
#endif

namespace {

// This program's own file, with its symbolic links followed: what
// /proc/self/exe names, or where there is no /proc (a minimal container, a
// chroot), the path the kernel was given to run it (AT_EXECFN), which a
// shell has already looked up in PATH and which holds whatever argv[0]
// says. A relative one is taken from the current folder, which the program
// has not left since it started. Nothing where neither is known: a path
// taken from the current folder alone would run whatever lies there.
std::optional<std::string> ownFile() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length > 0 && static_cast<size_t>(length) < sizeof self && self[0] == '/') {
        return std::string(self, static_cast<size_t>(length));
    }
    const auto* executed = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (executed == nullptr || *executed == '\0') {
        return std::nullopt;
    }
    char* resolved = ::realpath(executed, nullptr);
    if (resolved == nullptr) {
        return std::nullopt;
    }
    std::string file = resolved;
    std::free(resolved);
    if (file.empty() || file.front() != '/' || ::access(file.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return file;
}

// grifograf-cli-qt, at the same place relative to this program wherever the
// two are installed or built (GRIFOGRAF_QT_PROGRAM, from this one's folder);
// where this program's own place is unknown, where the installation puts it.
std::string qtProgram() {
    if (const std::optional<std::string> self = ownFile()) {
        return self->substr(0, self->rfind('/') + 1) + GRIFOGRAF_QT_PROGRAM;
    }
    return GRIFOGRAF_INSTALLED_QT_PROGRAM;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int code = grifograf::runBatchProgram(argc, argv, nullptr);
    if (code != grifograf::ExitHandOver) {
        return code;
    }
    return grifograf::handOver(qtProgram(), argv);
}
