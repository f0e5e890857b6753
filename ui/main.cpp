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
    // A failure while making or first showing the window is shown, and then
    // the program ends; failures of commands are reported inside the loop.
    try {
        grifograf::TForm1 Form1(grifograf::standardFormServices(reporter, shower));
        Form1.show();
        app.exec();
    } catch (...) {
        reporter.ShowException(grifograf::currentFailureMessage());
    }
    return 0;
}
