#pragma once
// Ending the window program on SIGINT, SIGTERM and SIGHUP as if its window
// were closed, without losing a file:
//
//   signal ──handler──► requestSaveStop (a save in progress stops between two
//     blocks, removes its temporary file, keeps the old file) + a byte into a pipe
//   pipe readable ──message loop──► every window closes ──► the loop ends
//
// The handlers only set a flag and write to the pipe, which is all a signal
// handler may safely do. The rest of the signals' handling is SignalPolicy's,
// the batch command's too (save_file.h).

#include <memory>

#include "save_file.h"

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
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<SignalPolicy> policy_;
};

}  // namespace grifograf
