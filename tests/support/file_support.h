#pragma once
// Small helpers for the tests that write real files.

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "exceptions.h"

namespace grifograf::testing {

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// The names in a folder, sorted, without "." and "..": shows leftover temporary files.
inline std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `save` in a child process whose files may grow to `maxFileBytes` only,
// as on a full disk: a write past the limit comes up short (EFBIG) instead of
// raising SIGXFSZ. Returns the message of the failure, or "" when none.
// Works for any user, root included, and needs no mount.
inline std::string failureWithFileSizeLimit(rlim_t maxFileBytes,
                                            const std::function<void()>& save) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "pipe failed";
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "fork failed";
    }
    if (child == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{maxFileBytes, maxFileBytes};
        std::string message;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            message = "setrlimit failed";
        } else {
            try {
                save();
            } catch (const Exception& e) {
                message = e.message();
            }
        }
        [[maybe_unused]] const auto written = write(fds[1], message.data(), message.size());
        _exit(0);
    }
    close(fds[1]);
    std::string message;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        message.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        return "child did not exit";
    }
    return message;
}

// The message of the Exception that `action` raises, or "" when none.
inline std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    return "";
}

}  // namespace grifograf::testing
