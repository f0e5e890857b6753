// The window's printing commands (their place in «Файл» is checked with the
// other commands in form_layout_test.cpp): what they print, the last
// completed calculation with the template settings, and their refusal after
// a failed calculation.

#include <QAction>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "fake_print_dialogs.h"
#include "pdf_file.h"
#include "pdf_reading.h"
#include "template_pages.h"
#include "template_support.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

// Swaps in fake print dialogs, so the window's commands never open real Qt dialogs; each test
// answers them through onChoose or onPreview.
class PrintCommandTest : public FormFixture {
protected:
    QTemporaryDir dir;
    // Non-owning view of the fake; the fixture's printDialogs owns it, so it stays valid for the
    // whole test.
    FakePrintDialogs* dialogs = nullptr;

    void SetUp() override {
        auto fake = std::make_unique<FakePrintDialogs>();
        // The pointer is taken before the move, because after it the unique_ptr is empty.
        dialogs = fake.get();
        printDialogs = std::move(fake);
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    // Values are typed with decimal commas, as a user would enter them; clicking the button runs
    // the window's calculation on them.
    void calculateWith(const QString& scale) {
        ui.scaleLengthEdit->setText(scale);
        ui.intervalCoefEdit->setText("1,05946");
        QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    }
};

// The last completed calculation, printed at 100 %: the pages the saved PDF
// of the same calculation holds.
TEST_F(PrintCommandTest, PrintAndPreviewTheLastCompletedCalculation) {
    show();
    calculateWith("628,65");
    // The expected geometry is built directly with the same values in dot notation and default
    // settings ({}), 21 frets, so the window's output can be compared against it.
    const TemplateGeometry g =
        buildTemplate(grifograf::testing::calculate("628.65", "1.05946", 21).calculation, {});
    const int pages = TemplatePages(g, *paperSheet(PaperSize::A4)).pageCount();
    // Returning true accepts the dialog; the printer is redirected to a PDF file so its pages can
    // be counted and rendered.
    dialogs->onChoose = [&](QPrinter& printer) {
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(at("printed.pdf"));
        return true;
    };
    ui.printTemplateAction->trigger();
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(dialogs->choices, 1);
    // The saved PDF of the same geometry must hold as many pages as the printed one.
    saveTemplatePdf(at("saved.pdf").toStdString(), g);
    const auto printed = grifograf::testing::pdfPages(at("printed.pdf"));
    const auto saved = grifograf::testing::pdfPages(at("saved.pdf"));
    ASSERT_EQ(printed.size(), static_cast<size_t>(pages));
    ASSERT_EQ(printed.size(), saved.size());
    QTemporaryDir images;
    const auto printedPages = grifograf::testing::renderPages(at("printed.pdf"), images.path());
    grifograf::testing::expectRulerOnEveryPage(printedPages);
    grifograf::testing::expectFretsInPlace(g, TemplatePages(g, *paperSheet(PaperSize::A4)),
                                           printedPages, false);

    int painted = 0;
    // The fake preview paints once into a PDF printer; painted counts the calls, so one trigger
    // must paint exactly once.
    dialogs->onPreview = [&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(at("preview.pdf"));
        paint(printer);
        ++painted;
    };
    ui.previewTemplateAction->trigger();
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(grifograf::testing::pdfPages(at("preview.pdf")).size(), static_cast<size_t>(pages));
}

TEST_F(PrintCommandTest, AfterAFailedCalculationShowTheErrorBoxAndPrintNothing) {
    show();
    calculateWith("647,7");
    // The failed second calculation replaces the completed one, so both commands must refuse even
    // though an earlier calculation succeeded.
    calculateWith("abc");
    // Errors shown before this point, including the failed calculation's own, are left out of the
    // count.
    const size_t before = errors().size();
    ui.previewTemplateAction->trigger();
    ui.printTemplateAction->trigger();
    const auto shown = errors();
    ASSERT_EQ(shown.size(), before + 2);
    EXPECT_EQ(shown[before], "There is no complete calculation to save.");
    EXPECT_EQ(shown[before + 1], "There is no complete calculation to save.");
    EXPECT_EQ(dialogs->previews, 0);
    EXPECT_EQ(dialogs->choices, 0);
}

}  // namespace
}  // namespace grifograf::test
