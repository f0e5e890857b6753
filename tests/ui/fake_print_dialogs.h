#pragma once
// Answers the print preview and the print dialog without showing anything:
// each answer is what the test sets; a dialog it set none for fails the test.

#include <gtest/gtest.h>

#include <QPrinter>
#include <functional>

#include "template_printing.h"

namespace grifograf::test {

class FakePrintDialogs : public TemplatePrintDialogs {
public:
    std::function<void(QPrinter&, const std::function<void(QPrinter&)>&)> onPreview;
    std::function<bool(QPrinter&)> onChoose;
    int previews = 0;
    int choices = 0;

    void preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override {
        ++previews;
        if (!onPreview) {
            ADD_FAILURE() << "the print preview opened unasked";
            return;
        }
        onPreview(printer, paint);
    }
    bool choosePrinter(QPrinter& printer) override {
        ++choices;
        if (!onChoose) {
            ADD_FAILURE() << "the print dialog opened unasked";
            return false;
        }
        return onChoose(printer);
    }
};

}  // namespace grifograf::test
