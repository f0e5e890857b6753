// grifograf-cli-qt: the batch command with everything it draws and writes
// through Qt. grifograf-cli runs it, with the same arguments, for any run
// that needs Qt; run alone it does all that grifograf-cli does.

#include <QByteArray>
#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "program.h"
#include "qt_files.h"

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
    // Drawing the fret numbers and writing the PDF's texts need Qt's fonts,
    // never a display: whatever platform the environment names, they are
    // drawn offscreen. No application object is made for the table, the
    // page, the SVG or the DXF alone.
    char offscreenOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], offscreenOption, offscreen, nullptr};
    int qtArgc = 3;
    std::unique_ptr<QGuiApplication> application;
    grifograf::QtFileWriters files([&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_QPA_GENERIC_PLUGINS"}) {
            qunsetenv(name);
        }
        qInstallMessageHandler(criticalOnly);
        application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    });
    return grifograf::runBatchProgram(argc, argv, &files);
}
