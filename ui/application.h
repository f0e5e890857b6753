#pragma once
// The application object: the message loop with a guard around every event,
// and the application title.

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>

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

class Application : public QApplication {
public:
    // Sets the application title from the program's file; failures that
    // escape any event's handling go to `reporter`.
    Application(int& argc, char** argv, FailureReporter& reporter);

    // Delivers one event; a failure escaping its handling is reported and the
    // loop goes on with the next event.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    FailureReporter& reporter_;
};

}  // namespace grifograf
