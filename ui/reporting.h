#pragma once
// How failures reach the user. Commands raise; nothing of the program catches
// a failure except the guards here, which sit where an event enters the
// program's code and hand what escapes to a reporter. The real reporter shows
// the error box; tests hand in their own.

#include <QString>
#include <functional>
#include <string>

#include "exceptions.h"
#include "save_file.h"

namespace grifograf {

class MessageShower;

// Receives every failure that escapes a command.
class FailureReporter {
public:
    virtual ~FailureReporter() = default;
    // A failure of a command: the window stays usable afterwards.
    virtual void handleException(const std::string& message) = 0;
    // The error box alone, for a failure that ends the program.
    virtual void showException(const std::string& message) = 0;
};

// Cancels the mouse capture (closing open drop-down lists) and shows the
// error box: the stop icon, one OK button, and as caption what `caption`
// gives at that moment (the program passes its application title, which is
// known only once the application object exists).
class ErrorBoxReporter : public FailureReporter {
public:
    ErrorBoxReporter(MessageShower& shower, std::function<QString()> caption)
        : shower_(shower), caption_(std::move(caption)) {}
    void handleException(const std::string& message) override;
    void showException(const std::string& message) override;

private:
    MessageShower& shower_;
    std::function<QString()> caption_;
};

// Runs one handler and returns true; a failure leaving it goes to the
// reporter and gives false, and the caller goes on as if the handler had
// returned. A save stopped by a signal is no failure to report: the program is
// ending (StopOnSignals). The guard of every handler and, in
// Application::notify, of every event.
template <typename Handler>
bool runGuarded(FailureReporter& reporter, Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const SaveStopped&) {
    } catch (...) {
        reporter.handleException(currentFailureMessage());
    }
    return false;
}

}  // namespace grifograf
