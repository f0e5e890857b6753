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
    policy_ = std::make_unique<SignalPolicy>(stopRequested);
}

StopOnSignals::~StopOnSignals() {
    if (!notifier_) {
        return;
    }
    policy_.reset();
    stopPipe = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

}  // namespace grifograf
