// One application object for the whole test program, on the offscreen
// platform unless another is asked for, with a watchdog against modal windows.

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "application.h"
#include "ui_test_support.h"

namespace grifograf::test {

namespace {
RecordingReporter* appReporter = nullptr;
std::function<bool(QWidget*)> modalExpected;
}  // namespace

RecordingReporter& applicationReporter() {
    return *appReporter;
}

void expectModal(std::function<bool(QWidget*)> expected) {
    modalExpected = std::move(expected);
}

void expectNoModal() {
    modalExpected = nullptr;
}

}  // namespace grifograf::test

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    grifograf::test::RecordingReporter reporter;
    grifograf::test::appReporter = &reporter;
    grifograf::Application app(argc, argv, reporter);

    // Timers only run while some event loop runs, which in these tests means a
    // modal window is waiting for an answer.
    QTimer watchdog;
    watchdog.setInterval(2000);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        const auto& expected = grifograf::test::modalExpected;
        if (modal != nullptr && !(expected && expected(modal))) {
            ADD_FAILURE() << "a modal window opened: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    watchdog.start();
    return RUN_ALL_TESTS();
}
