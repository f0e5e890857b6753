#pragma once
// A save dialog that answers without showing anything: each opening takes
// the next answer queued for it, a name (accepted) or nothing (cancelled).
// An opening with no answer queued is a test failure and a cancel.

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <optional>

#include "save_dialogs.h"

namespace grifograf::test {

class FakeSaveDialog : public SaveFileDialog {
public:
    std::deque<std::optional<QString>> answers;
    int opened = 0;

    void answer(std::optional<QString> name) { answers.push_back(std::move(name)); }

    bool execute() override {
        ++opened;
        if (answers.empty()) {
            ADD_FAILURE() << "a save dialog opened that nothing asked for";
            return false;
        }
        const std::optional<QString> next = answers.front();
        answers.pop_front();
        if (!next) {
            return false;
        }
        name_ = *next;
        return true;
    }
    QString fileName() const override { return name_; }

private:
    QString name_;
};

}  // namespace grifograf::test
