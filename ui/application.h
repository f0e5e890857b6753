#pragma once
// The application object: the message loop with a guard around every event,
// and the application title.

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace grifograf {

class FailureReporter;

// The title made from the program file's name: the name without its folder,
// cut before its first ".", every character after the first in lower case
// (FRETS.EXE gives Frets). It is the caption of the error and About boxes.
QString applicationTitleOf(const QString& programPath);

// The title of this run, set when the application object is made.
QString applicationTitle();

// Runs the program: makes the main window, shows it and runs the message loop
// until the window is closed. A failure while making or first showing the
// window is shown with showException and ends the run; failures of commands
// are reported inside the loop. SIGINT, SIGTERM and SIGHUP end it as if the
// window were closed (StopOnSignals). The exit code is 0 in every case.
int runApplication(FailureReporter& reporter,
                   const std::function<std::unique_ptr<QWidget>()>& createMainWindow);

// The window program's exit code when it has no display to open its window on.
constexpr int NoDisplayExitCode = 1;

// While one lives (around making the application object), Qt's messages are
// held back; when Qt cannot start its platform (no display, or one it cannot
// connect to) and would abort, the program instead writes one line on stderr,
// naming the display it tried and saying that the batch command needs none,
// and exits with NoDisplayExitCode. Once it goes, the messages held are passed
// on as Qt would have written them.
class StartUpMessages {
public:
    explicit StartUpMessages(const char* programPath);
    ~StartUpMessages();
    StartUpMessages(const StartUpMessages&) = delete;
    StartUpMessages& operator=(const StartUpMessages&) = delete;
};

// The line written when no display can be opened, from what Qt said while it
// tried (its messages, each on a line of its own) and the platform asked for
// (QT_QPA_PLATFORM, empty for Qt's default).
std::string noDisplayLine(const std::string& program, const QString& qtMessages,
                          const QString& platform);

class Application : public QApplication {
public:
    // Sets the application title from the program's file and loads Qt's own
    // Russian texts; failures that escape any event's handling go to `reporter`.
    Application(int& argc, char** argv, FailureReporter& reporter);

    // Delivers one event; a failure escaping its handling is reported and the
    // loop goes on with the next event.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    FailureReporter& reporter_;
};

}  // namespace grifograf
