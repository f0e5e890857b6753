#include "application.h"

#include <signal.h>

#include <QFileInfo>
#include <QWidget>

#include "reporting.h"
#include "save_file.h"
#include "stop_on_signals.h"

namespace grifograf {

QString applicationTitleOf(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

QString applicationTitle() {
    return QCoreApplication::applicationName();
}

Application::Application(int& argc, char** argv, FailureReporter& reporter)
    : QApplication(argc, argv), reporter_(reporter) {
    QString program = applicationFilePath();
    if (program.isEmpty()) {
        program = arguments().value(0);
    }
    // The name doubles as the X11 window class, which is what task bars show.
    setApplicationName(applicationTitleOf(program));
}

int runApplication(FailureReporter& reporter,
                   const std::function<std::unique_ptr<QWidget>()>& createMainWindow) {
    // A stop asked for before the loop runs ends the program at once.
    const StopOnSignals stopping;
    // A FIFO whose reader goes away fails the save with a write error
    // instead of ending the program.
    ::signal(SIGPIPE, SIG_IGN);
    try {
        const std::unique_ptr<QWidget> window = createMainWindow();
        window->show();
        if (saveStopSignal() == 0) {
            QApplication::exec();
        }
    } catch (...) {
        reporter.showException(currentFailureMessage());
    }
    return 0;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const SaveStopped&) {
        // The program is ending; the old file is as it was.
        return false;
    } catch (...) {
        reporter_.handleException(currentFailureMessage());
        return false;
    }
}

}  // namespace grifograf
