#include <QByteArray>
#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "decimal_separator.h"

namespace {

// Qt's notes about the session (no runtime folder, no display) are no concern
// of a batch command; only its critical messages reach stderr.
void criticalOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << message.toStdString() << '\n';
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // The arguments are read before Qt sees any: Qt would take "-platform" or
    // "-reverse" for itself, and an option's value may well begin with "-".
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    // Drawing the fret numbers needs Qt's fonts, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(criticalOnly);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    const int code =
        grifograf::runCli(arguments, grifograf::systemDecimalSeparator(), std::cout, std::cerr);
    std::cout.flush();
    return code;
}
