#pragma once
// Tests that answer one of Qt's own modal windows from inside its loop: the
// answer runs once the window's loop runs, and a window it leaves open fails
// the test and is closed. Only windows of that kind may open meanwhile (the
// watchdog of the test main fails any other).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

#include "ui_test_support.h"

namespace grifograf::test {

// Answers the next modal window of type T with `act`.
template <typename T>
void answerModal(std::function<void(T&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no such dialog open";
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
}

// A window fixture whose tests answer modal windows of type T.
template <typename T>
class ModalDialogFixture : public FormFixture {
protected:
    void SetUp() override {
        expectModal([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; });
    }
    void TearDown() override {
        expectNoModal();
        FormFixture::TearDown();
    }
    static void answer(std::function<void(T&)> act) { answerModal<T>(std::move(act)); }
};

}  // namespace grifograf::test
