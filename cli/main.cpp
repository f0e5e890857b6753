#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QByteArray>
#include <QGuiApplication>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "decimal_separator.h"
#include "save_file.h"

namespace {

// Qt's notes about the session (no runtime folder, no display) are no concern
// of a batch command; only its critical messages reach stderr.
void criticalOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << message.toStdString() << '\n';
    }
}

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

// SIGINT, SIGTERM and SIGHUP stop a save between two blocks; no SA_RESTART,
// so that a write blocked on a pipe returns and sees the stop too.
void stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = [](int signal) { grifograf::requestSaveStop(signal); };
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

// Writes all of `bytes`; false with errno set when the output fails.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR && grifograf::saveStopSignal() == 0) {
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

int main(int argc, char* argv[]) {
    occupyClosedStandardDescriptors();
    stopOnSignals();
    // The arguments are read before Qt sees any: Qt would take "-platform" or
    // "-reverse" for itself, and an option's value may well begin with "-".
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    // Drawing the fret numbers and writing the PDF's texts need Qt's fonts,
    // never a display: whatever platform the environment names, they are
    // drawn offscreen. No application object is made for the table, the
    // page, the CSV, the SVG or the DXF alone.
    char offscreenOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], offscreenOption, offscreen, nullptr};
    int qtArgc = 3;
    std::unique_ptr<QGuiApplication> application;
    const auto beforeDrawing = [&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_QPA_GENERIC_PLUGINS"}) {
            qunsetenv(name);
        }
        qInstallMessageHandler(criticalOnly);
        application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    };

    std::ostringstream out;
    std::ostringstream err;
    int code =
        grifograf::runCli(arguments, grifograf::systemDecimalSeparator(), out, err, beforeDrawing);
    // Every byte of the output is checked: a full disk or a closed output is
    // a failure, reported on stderr.
    if (!writeAll(STDOUT_FILENO, out.str())) {
        if (const int signal = grifograf::saveStopSignal()) {
            err << grifograf::stopMessage(signal, "") << '\n';
            code = grifograf::ExitSignalBase + signal;
        } else {
            err << "grifograf-cli: cannot write the output: " << std::strerror(errno) << '\n';
            code = grifograf::ExitFailure;
        }
    }
    writeAll(STDERR_FILENO, err.str());
    return code;
}
