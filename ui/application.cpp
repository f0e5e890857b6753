#include "application.h"

#include <signal.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <vector>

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
    // The program speaks Russian whatever the locale, and so do Qt's own
    // dialogs and buttons: the file and print dialogs, the print preview,
    // the message boxes' buttons. Without the translations (Debian's
    // qt6-translations-l10n) they stay in English.
    auto* qtTranslation = new QTranslator(this);
    if (qtTranslation->load(QStringLiteral("qtbase_ru"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(qtTranslation);
    } else {
        delete qtTranslation;
    }
}

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
    QByteArray file, function, category;
    int line;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;
std::string startingProgram;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        QString said;
        for (const HeldMessage& held : *heldMessages) {
            said += held.text + u'\n';
        }
        said += text;
        const std::string line =
            noDisplayLine(startingProgram, said, qEnvironmentVariable("QT_QPA_PLATFORM")) + "\n";
        // Nothing else runs: no destructor would find Qt in order.
        if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        }
        ::_exit(NoDisplayExitCode);
    }
    heldMessages->push_back(
        {type, text, context.file, context.function, context.category, context.line});
}

}  // namespace

std::string noDisplayLine(const std::string& program, const QString& qtMessages,
                          const QString& platform) {
    static const QString Tried = QStringLiteral("could not connect to display");
    QString problem;
    if (const qsizetype at = qtMessages.indexOf(Tried); at >= 0) {
        const qsizetype end = qtMessages.indexOf(u'\n', at);
        const QString display =
            qtMessages.mid(at + Tried.size(), end < 0 ? -1 : end - at - Tried.size()).trimmed();
        problem = display.isEmpty()
                      ? QStringLiteral("no display: DISPLAY is not set")
                      : QStringLiteral("could not connect to display \"%1\"").arg(display);
    } else {
        problem = QStringLiteral("the platform \"%1\" could not start")
                      .arg(platform.isEmpty() ? QStringLiteral("xcb") : platform);
    }
    return program + ": cannot open the window, " + problem.toStdString() +
           "; grifograf-cli makes the table and every file without a display";
}

StartUpMessages::StartUpMessages(const char* programPath) {
    startingProgram = QFileInfo(QFile::decodeName(programPath)).fileName().toStdString();
    heldMessages = new std::vector<HeldMessage>;
    previousHandler = qInstallMessageHandler(holdMessage);
}

StartUpMessages::~StartUpMessages() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : *heldMessages) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    delete heldMessages;
    heldMessages = nullptr;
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
    bool handled = false;
    return runGuarded(reporter_, [&] { handled = QApplication::notify(receiver, event); }) &&
           handled;
}

}  // namespace grifograf
