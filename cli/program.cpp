#include "program.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "decimal_separator.h"
#include "save_file.h"

namespace grifograf {
namespace {

// A standard descriptor the command was started without is taken by
// /dev/null opened for reading only: no file the command opens can land on
// it, and every write to it fails, as a write to a closed output must.
void occupyClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0 && null != fd) {
                ::dup2(null, fd);
                ::close(null);
            }
        }
    }
}

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : StopSignals) {
        sigaddset(&signals, signal);
    }
    return signals;
}

// The signals as SignalPolicy has them, for the whole run. The stop signals
// are unblocked once caught: grifograf-cli hands a run over with them
// blocked, and one that came in between is taken here. One ignored at the
// start stays so across the hand-over.
void stopOnSignals() {
    static const SignalPolicy policy([](int signal) { requestSaveStop(signal); });
    const sigset_t signals = stopSignals();
    ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

// Writes all of `bytes`; false with errno set when the output fails.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR && saveStopSignal() == 0) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int runBatchProgram(int argc, char* argv[], QtFiles* qt) {
    occupyClosedStandardDescriptors();
    stopOnSignals();
    // The arguments are read before Qt sees any: Qt would take "-platform" or
    // "-reverse" for itself, and an option's value may well begin with "-".
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    std::ostringstream out;
    std::ostringstream err;
    int code = runCli(arguments, systemDecimalSeparator(), out, err, qt);
    if (code == ExitHandOver) {
        // Nothing is written: the other program writes it all. A signal from
        // now on stays pending until that program has caught it.
        const sigset_t signals = stopSignals();
        ::sigprocmask(SIG_BLOCK, &signals, nullptr);
        return code;
    }
    // Every byte of the output is checked: a full disk or a closed output is
    // a failure, reported on stderr.
    if (!writeAll(STDOUT_FILENO, out.str())) {
        if (const int signal = saveStopSignal()) {
            err << stopMessage(signal, "") << '\n';
            code = ExitSignalBase + signal;
        } else {
            err << "grifograf-cli: cannot write the output: " << std::strerror(errno) << '\n';
            code = ExitFailure;
        }
    }
    writeAll(STDERR_FILENO, err.str());
    return code;
}

int handOver(const std::string& program, char* argv[]) {
    if (const int signal = saveStopSignal()) {
        writeAll(STDERR_FILENO, stopMessage(signal, "") + "\n");
        return ExitSignalBase + signal;
    }
    ::execv(program.c_str(), argv);
    const std::string reason = std::strerror(errno);
    const sigset_t signals = stopSignals();
    ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
    writeAll(STDERR_FILENO, "grifograf-cli: cannot run " + program + ": " + reason + "\n");
    return ExitFailure;
}

}  // namespace grifograf
