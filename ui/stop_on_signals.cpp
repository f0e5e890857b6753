#include "stop_on_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>

#include "save_file.h"

namespace grifograf {

namespace {

// The pipe's writing end, for the handler.
volatile sig_atomic_t stopPipe = -1;

void stopRequested(int signal) {
    const int savedErrno = errno;
    requestSaveStop(signal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe, &byte, 1);
    errno = savedErrno;
}

}  // namespace

StopOnSignals::StopOnSignals() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    stopPipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char bytes[16];
        while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        // Closing the last window ends the message loop, and with it any
        // modal box or dialog open at the time.
        QApplication::closeAllWindows();
    });
    struct sigaction action {};
    action.sa_handler = stopRequested;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write blocked on a pipe returns and sees the stop. A
    // signal ignored when the program started (nohup, a background job)
    // stays ignored.
    for (size_t i = 0; i < std::size(StopSignals); ++i) {
        ::sigaction(StopSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler != SIG_IGN) {
            ::sigaction(StopSignals[i], &action, nullptr);
        }
    }
    // A file grown past the file-size limit (ulimit -f) fails its write with
    // EFBIG, a write error like a full disk's, instead of ending the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previousFileSizeLimit_);
}

StopOnSignals::~StopOnSignals() {
    if (!notifier_) {
        return;
    }
    for (size_t i = 0; i < std::size(StopSignals); ++i) {
        ::sigaction(StopSignals[i], &previous_[i], nullptr);
    }
    ::sigaction(SIGXFSZ, &previousFileSizeLimit_, nullptr);
    stopPipe = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

}  // namespace grifograf
