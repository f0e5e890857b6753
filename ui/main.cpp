// The window program: one window, its message loop, and exit code 0 whatever
// happens once the window can be shown (NoDisplayExitCode where no display
// can be opened).

#include <optional>

#include "application.h"
#include "main_window.h"
#include "message_boxes.h"
#include "program_icon.h"
#include "reporting.h"

int main(int argc, char* argv[]) {
    grifograf::QtMessageShower shower;
    grifograf::ErrorBoxReporter reporter(shower, grifograf::applicationTitle);
    std::optional<grifograf::StartUpMessages> startUp(std::in_place,
                                                      argc > 0 ? argv[0] : "grifograf");
    grifograf::Application app(argc, argv, reporter);
    startUp.reset();
    // The desktop file name lets task bars match the window to its menu entry
    // and icon.
    QApplication::setWindowIcon(grifograf::programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("grifograf"));
    return grifograf::runApplication(reporter, [&]() -> std::unique_ptr<QWidget> {
        return std::make_unique<grifograf::MainWindow>(
            grifograf::standardWindowServices(reporter, shower));
    });
}
