#pragma once
// Ending the window program on SIGINT, SIGTERM and SIGHUP as if its window
// were closed, without losing a file:
//
//   signal ──handler──► requestSaveStop (a save in progress stops between two
//     blocks, removes its temporary file, keeps the old file) + a byte into a pipe
//   pipe readable ──message loop──► every window closes ──► the loop ends
//
// The handlers only set a flag and write to the pipe, which is all a signal
// handler may safely do. A signal ignored when the program started stays
// ignored; SIGXFSZ is ignored, so that a file past the file-size limit fails
// its save with a write error.

#include <signal.h>

#include <memory>

class QSocketNotifier;

namespace grifograf {

class StopOnSignals {
public:
    // Needs the application object.
    StopOnSignals();
    // The signals' earlier handling again.
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previous_[3]{};
    struct sigaction previousFileSizeLimit_ {};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace grifograf
