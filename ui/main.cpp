// The window program: one window, its message loop, and exit code 0 whatever
// happens.

#include "application.h"
#include "form1.h"
#include "message_boxes.h"
#include "reporting.h"

int main(int argc, char* argv[]) {
    grifograf::QtMessageShower shower;
    grifograf::ErrorBoxReporter reporter(shower);
    grifograf::Application app(argc, argv, reporter);
    return grifograf::runApplication(reporter, [&]() -> std::unique_ptr<QWidget> {
        return std::make_unique<grifograf::TForm1>(
            grifograf::standardFormServices(reporter, shower));
    });
}
