// Printing the template through QPrinter, with the preview and print dialogs
// answered by a stand-in that prints to a PDF file (QPrinter::PdfFormat); the
// printed file is read back by poppler and measured as the saved PDF is.

#include "template_printing.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "exceptions.h"
#include "fake_print_dialogs.h"
#include "pdf_file.h"
#include "pdf_reading.h"
#include "template_support.h"
#include "ui_test_support.h"

namespace grifograf {
namespace {

using test::FakePrintDialogs;
using testing::PixelsPerMm;

void toFile(QPrinter& printer, const QString& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

TemplateGeometry templateOn(PaperSize paper, const std::string& M = "647.7", int frets = 21) {
    TemplateSettings settings;
    settings.paper = paper;
    return buildTemplate(testing::calculate(M, "1.05946", frets).calculation, settings);
}

class TemplatePrinting : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakePrintDialogs dialogs;
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    std::vector<QImage> pagesOf(const QString& pdf) {
        QTemporaryDir pages;
        return testing::renderPages(pdf, pages.path());
    }

    // Two renderings show the same pages: the same bars, and the same dark
    // rows down every column through the board.
    void expectSamePages(const TemplateGeometry& g, const TemplatePages& layout,
                         const std::vector<QImage>& saved, const std::vector<QImage>& printed) {
        ASSERT_EQ(saved.size(), printed.size());
        for (size_t i = 0; i < saved.size(); ++i) {
            EXPECT_EQ(saved[i].size(), printed[i].size()) << "page " << i + 1;
            const auto a = testing::solidBars(saved[i], 900);
            const auto b = testing::solidBars(printed[i], 900);
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k) {
                EXPECT_NEAR(a[k].length, b[k].length, 1) << "page " << i + 1;
                EXPECT_NEAR(a[k].top, b[k].top, 1) << "page " << i + 1;
            }
            for (const double across : {0.0, g.settings.nutWidth / 4, -g.settings.nutWidth / 3}) {
                std::optional<QPointF> at;
                for (const FretMark& fret : g.frets) {
                    if (!at)
                        at = layout.paperPoint(static_cast<int>(i), {fret.position, across});
                }
                if (!at)
                    continue;
                const int x = static_cast<int>(std::lround(at->x() * PixelsPerMm));
                const auto rowsA = testing::darkRunsDown(saved[i], x, 0, saved[i].height());
                const auto rowsB = testing::darkRunsDown(printed[i], x, 0, printed[i].height());
                ASSERT_EQ(rowsA.size(), rowsB.size()) << "page " << i + 1;
                for (size_t r = 0; r < rowsA.size(); ++r) {
                    EXPECT_NEAR(rowsA[r], rowsB[r], 0.1) << "page " << i + 1 << " row " << r;
                }
            }
        }
    }
};

class PrintedPaper : public TemplatePrinting, public ::testing::WithParamInterface<PaperSize> {};

INSTANTIATE_TEST_SUITE_P(Papers, PrintedPaper,
                         ::testing::Values(PaperSize::A4, PaperSize::Letter, PaperSize::Legal,
                                           PaperSize::A3, PaperSize::Fit),
                         [](const auto& info) { return std::string(paperName(info.param)); });

TEST_P(PrintedPaper, PrintsTheSavedPdfsPages) {
    const TemplateGeometry g = templateOn(GetParam());
    saveTemplatePdf(path("saved.pdf").toStdString(), g);
    dialogs.onChoose = [&](QPrinter& printer) {
        EXPECT_FALSE(printer.fullPage());
        toFile(printer, path("printed.pdf"));
        return true;
    };
    printTemplate(g, dialogs);
    EXPECT_EQ(dialogs.choices, 1);

    const auto saved = testing::pdfPages(path("saved.pdf"));
    const auto printed = testing::pdfPages(path("printed.pdf"));
    ASSERT_EQ(printed.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(printed[i].widthPoints, saved[i].widthPoints);
        EXPECT_EQ(printed[i].heightPoints, saved[i].heightPoints);
    }
    // The document's title, as the saved PDF's.
    EXPECT_EQ(testing::pdfTitle(path("printed.pdf")), QString::fromStdString(g.titleLines.front()));
    const auto printedPages = pagesOf(path("printed.pdf"));
    testing::expectRulerOnEveryPage(printedPages);
    const TemplatePages layout = TemplatePages::forPaper(g, GetParam());
    testing::expectFretsInPlace(g, layout, printedPages, GetParam() == PaperSize::Fit);
    expectSamePages(g, layout, pagesOf(path("saved.pdf")), printedPages);
}

// The preview paints the saved PDF's pages, and tiles them again for another
// paper chosen in it.
TEST_F(TemplatePrinting, PreviewShowsThePdfsPagesAndRetilesForAnotherPaper) {
    const TemplateGeometry g = templateOn(PaperSize::A4);
    std::optional<TemplatePages> landscape;
    dialogs.onPreview = [&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        EXPECT_FALSE(printer.fullPage());
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        toFile(printer, path("a4.pdf"));
        paint(printer);
        printer.setPageSize(QPageSize(QPageSize::A3));
        toFile(printer, path("a3.pdf"));
        paint(printer);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        toFile(printer, path("landscape.pdf"));
        paint(printer);
        landscape = printerPages(printer, g);
    };
    previewTemplate(g, dialogs);
    EXPECT_EQ(dialogs.previews, 1);
    EXPECT_EQ(dialogs.choices, 0);
    // Landscape: wider, shorter tiles, so more of them down the board.
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->sheet().width, 297);
    const auto turned = pagesOf(path("landscape.pdf"));
    ASSERT_EQ(static_cast<int>(turned.size()), landscape->pageCount());
    EXPECT_GT(landscape->pageCount(), TemplatePages::forPaper(g, PaperSize::A4).pageCount());
    testing::expectRulerOnEveryPage(turned);
    testing::expectFretsInPlace(g, *landscape, turned, false);
    for (const auto& [file, paper] :
         {std::pair{"a4.pdf", PaperSize::A4}, {"a3.pdf", PaperSize::A3}}) {
        TemplateGeometry own = templateOn(paper);
        saveTemplatePdf(path("saved.pdf").toStdString(), own);
        const auto shown = pagesOf(path(file));
        ASSERT_EQ(static_cast<int>(shown.size()), TemplatePages::forPaper(own, paper).pageCount());
        testing::expectRulerOnEveryPage(shown);
        expectSamePages(own, TemplatePages::forPaper(own, paper), pagesOf(path("saved.pdf")),
                        shown);
    }
}

// A printer that cannot print near the edges gets tiles within its printable
// area: no ink outside it, every fret on some page at its place.
TEST_F(TemplatePrinting, WideMarginsKeepEveryFretInsideThePrintableArea) {
    const TemplateGeometry g = templateOn(PaperSize::A4, "1100", 50);
    const QMarginsF margins(35, 40, 30, 45);
    std::optional<TemplatePages> layout;
    dialogs.onChoose = [&](QPrinter& printer) {
        toFile(printer, path("printed.pdf"));
        EXPECT_TRUE(printer.setPageMargins(margins, QPageLayout::Millimeter));
        layout = printerPages(printer, g);
        return true;
    };
    printTemplate(g, dialogs);
    ASSERT_TRUE(layout);
    const auto pages = pagesOf(path("printed.pdf"));
    ASSERT_EQ(static_cast<int>(pages.size()), layout->pageCount());
    ASSERT_GT(pages.size(), TemplatePages::forPaper(g, PaperSize::A4).pageCount());
    const int left = static_cast<int>(margins.left() * PixelsPerMm) - 1;
    const int top = static_cast<int>(margins.top() * PixelsPerMm) - 1;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QImage& page = pages[i];
        const int right = page.width() - static_cast<int>(margins.right() * PixelsPerMm) + 1;
        const int bottom = page.height() - static_cast<int>(margins.bottom() * PixelsPerMm) + 1;
        int outside = 0;
        for (int y = 0; y < page.height(); ++y) {
            const uchar* row = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x) {
                if (row[x] < 250 && (x < left || x >= right || y < top || y >= bottom)) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << "page " << i + 1;
    }
    testing::expectRulerOnEveryPage(pages);
    testing::expectFretsInPlace(g, *layout, pages, false);
}

TEST_F(TemplatePrinting, APrintableAreaTooSmallIsRefusedAndNothingPrinted) {
    const TemplateGeometry g = templateOn(PaperSize::A4);
    const auto toA6 = [&](QPrinter& printer) {
        toFile(printer, path("printed.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A6));
    };
    const std::string message =
        "The printable area of the page, 105.0 × 148.0 mm, is too small for the template";
    dialogs.onChoose = [&](QPrinter& printer) {
        toA6(printer);
        return true;
    };
    try {
        printTemplate(g, dialogs);
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_EQ(e.what(), message);
    }
    EXPECT_FALSE(QFile::exists(path("printed.pdf")));

    // Printed from the preview on it: nothing printed, and the command fails once
    // the preview closes.
    dialogs.onPreview = [&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        toA6(printer);
        paint(printer);
    };
    try {
        previewTemplate(g, dialogs);
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_EQ(e.what(), message);
    }
    EXPECT_FALSE(QFile::exists(path("printed.pdf")));
}

// Another paper chosen in Qt's own preview: one too small says so at once, on
// the preview's one page; one that fits shows the pages again, and printing
// on it from the preview ends the command without a failure.
TEST_F(TemplatePrinting, APaperTooSmallInThePreviewSaysSoAtOnceAndIsForgottenOnceOneFits) {
    const TemplateGeometry g = templateOn(PaperSize::A4);
    int onA4 = -1, onA6 = -1, onA5 = -1;
    QPrinter a5(QPrinter::HighResolution);
    a5.setPageSize(QPageSize(QPageSize::A5));
    test::expectModal([](QWidget* w) { return qobject_cast<QPrintPreviewDialog*>(w); });
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(widget);
        onA4 = widget->pageCount();
        QPrinter& printer = *dialog->printer();
        printer.setPageSize(QPageSize(QPageSize::A6));
        widget->updatePreview();
        onA6 = widget->pageCount();
        printer.setPageSize(QPageSize(QPageSize::A5));
        a5.setPageMargins(printer.pageLayout().margins(), printer.pageLayout().units());
        widget->updatePreview();
        onA5 = widget->pageCount();
        toFile(printer, path("printed.pdf"));
        widget->print();
        dialog->reject();
    });
    QtTemplatePrintDialogs dialogs(nullptr);
    EXPECT_NO_THROW(previewTemplate(g, dialogs));
    test::expectNoModal();
    EXPECT_EQ(onA4, TemplatePages(g, *paperSheet(PaperSize::A4)).pageCount());
    EXPECT_EQ(onA6, 1);
    const int pagesOnA5 = printerPages(a5, g).pageCount();
    EXPECT_EQ(onA5, pagesOnA5);
    EXPECT_EQ(testing::pdfPages(path("printed.pdf")).size(), static_cast<size_t>(pagesOnA5));
}

// The page the preview shows for a paper too small: the error box's words.
TEST_F(TemplatePrinting, TheRefusalPageSaysWhy) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A6));
    toFile(printer, path("refusal.pdf"));
    paintRefusal(printer,
                 "The printable area of the page, 105.0 × 148.0 mm, is too small for the template");
    ASSERT_EQ(testing::pdfPages(path("refusal.pdf")).size(), 1u);
    EXPECT_EQ(testing::pdfText(path("refusal.pdf")).simplified(),
              QStringLiteral("The printable area of the page, 105.0 × 148.0 mm, is too small for "
                             "the template."));
}

// Printed to a file while the system's scratch folder cannot be written: the
// scratch file goes beside the target instead, and nothing of it is left.
TEST_F(TemplatePrinting, AnUnwritableScratchFolderStillPrintsToTheFile) {
    const TemplateGeometry g = templateOn(PaperSize::A4);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    QFile notAFolder(path("file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // A file, a missing folder (which Qt's scratch folder turns into none):
    // no scratch file can go there, not even for root.
    for (const QString& scratch : {path("file"), path("no/such/folder")}) {
        SCOPED_TRACE(scratch.toStdString());
        qputenv("TMPDIR", scratch.toUtf8());
        dialogs.onChoose = [&](QPrinter& printer) {
            toFile(printer, path("printed.pdf"));
            return true;
        };
        EXPECT_NO_THROW(printTemplate(g, dialogs));
        EXPECT_EQ(testing::pdfPages(path("printed.pdf")).size(),
                  static_cast<size_t>(TemplatePages(g, *paperSheet(PaperSize::A4)).pageCount()));
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"file", "printed.pdf"}));
        QFile::remove(path("printed.pdf"));
    }
    if (tmpdir.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", tmpdir);
    }
}

TEST_F(TemplatePrinting, ACancelledDialogPrintsNothingAndABadOutputIsReported) {
    const TemplateGeometry g = templateOn(PaperSize::A4);
    dialogs.onChoose = [&](QPrinter& printer) {
        toFile(printer, path("printed.pdf"));
        return false;
    };
    printTemplate(g, dialogs);
    EXPECT_FALSE(QFile::exists(path("printed.pdf")));

    const QString missing = path("no/such/folder/printed.pdf");
    dialogs.onChoose = [&](QPrinter& printer) {
        toFile(printer, missing);
        return true;
    };
    try {
        printTemplate(g, dialogs);
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.what(), "Cannot create file " + missing.toStdString());
    }

    // A print to a file on a full disk is a failed write, not a silent loss.
    dialogs.onChoose = [&](QPrinter& printer) {
        toFile(printer, "/dev/full");
        return true;
    };
    try {
        printTemplate(g, dialogs);
        ADD_FAILURE();
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
}

// A fitted page is printed whole, as the one page of the saved PDF, on a
// printer that has that paper in whole points, as print systems list their
// papers: here for the end width of the board whose page lies farthest from
// whole points (0.17 mm, half a point).
TEST_F(TemplatePrinting, AFittedPageIsPrintedWholeOnItsPaperInWholePoints) {
    const auto offWholePoints = [](double mm) {
        const double points = mm / MillimetresPerInch * 72;
        return std::fabs(points - std::round(points)) / 72 * MillimetresPerInch;
    };
    std::optional<TemplateGeometry> farthest;
    double off = 0;
    for (int k = 0; k < 8; ++k) {
        TemplateSettings settings;
        settings.paper = PaperSize::Fit;
        settings.endWidth = 56 + 0.05 * k;
        const TemplateGeometry g =
            buildTemplate(testing::calculate("647.7", "1.05946", 21).calculation, settings);
        const PageSheet sheet = TemplatePages::fitted(g).sheet();
        if (const double o = std::max(offWholePoints(sheet.width), offWholePoints(sheet.height));
            o > off) {
            off = o;
            farthest = g;
        }
    }
    ASSERT_GT(off, 0.15);
    saveTemplatePdf(path("saved.pdf").toStdString(), *farthest);
    const auto saved = testing::pdfPages(path("saved.pdf"));
    ASSERT_EQ(saved.size(), 1u);
    dialogs.onChoose = [&](QPrinter& printer) {
        toFile(printer, path("printed.pdf"));
        printer.setPageSize(QPageSize(
            QSize(static_cast<int>(saved[0].widthPoints), static_cast<int>(saved[0].heightPoints)),
            QString(), QPageSize::ExactMatch));
        return true;
    };
    printTemplate(*farthest, dialogs);
    const auto printed = testing::pdfPages(path("printed.pdf"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].widthPoints, saved[0].widthPoints);
    EXPECT_EQ(printed[0].heightPoints, saved[0].heightPoints);
}

// The table's pages on a short paper (50 frets on A5 landscape: the rows of
// the table fill a page after the first): on each, every line of text keeps
// clear of the next, from the header with the page's place down to the
// ruler's words, at least 1 mm apart.
TEST_F(TemplatePrinting, TableRowsKeepClearOfTheHeaderAndTheRulerOnEveryPage) {
    const TemplateGeometry g = templateOn(PaperSize::A4, "647.7", 50);
    std::optional<TemplatePages> layout;
    dialogs.onChoose = [&](QPrinter& printer) {
        toFile(printer, path("printed.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
        layout = printerPages(printer, g);
        return true;
    };
    printTemplate(g, dialogs);
    ASSERT_TRUE(layout);
    int first = 0;
    while (first < layout->pageCount() && layout->drawingArea(first).width > 0) {
        ++first;
    }
    ASSERT_GE(layout->pageCount() - first, 3);
    QTemporaryDir folder;
    const auto pages =
        testing::renderPages(path("printed.pdf"), folder.path(), first + 1, layout->pageCount());
    ASSERT_EQ(static_cast<int>(pages.size()), layout->pageCount() - first);
    for (size_t i = 0; i < pages.size(); ++i) {
        const QImage& page = pages[i];
        const auto bars = testing::solidBars(page, 900);
        ASSERT_EQ(bars.size(), 2u);
        // The lines of text: runs of rows with ink, down to the ruler's words
        // (the bar's labels begin 6 mm above it).
        std::vector<std::pair<int, int>> lines;
        for (int y = 0; y < bars[0].top - 6 * PixelsPerMm; ++y) {
            const uchar* row = page.constScanLine(y);
            const bool inked =
                std::any_of(row, row + page.width(), [](uchar v) { return v < 128; });
            if (inked && !lines.empty() && lines.back().second == y) {
                lines.back().second = y + 1;
            } else if (inked) {
                lines.emplace_back(y, y + 1);
            }
        }
        // The rule under the table's heading is no line of text.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const auto& line) { return line.second - line.first <= 3; }),
                    lines.end());
        ASSERT_GE(lines.size(), 4u) << "page " << first + i + 1;
        for (size_t k = 1; k < lines.size(); ++k) {
            EXPECT_GE(lines[k].first - lines[k - 1].second, PixelsPerMm)
                << "page " << first + i + 1 << ": the lines of text at " << lines[k - 1].first
                << " and " << lines[k].first << " px";
        }
    }
}

// A print to a file cut short (the file size limit reached while it is
// printed) is a failed write that leaves the file it would replace as it was.
TEST_F(TemplatePrinting, APrintCutShortLeavesTheOldFile) {
    const TemplateGeometry g = templateOn(PaperSize::A4);
    {
        QFile old(path("printed.pdf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    dialogs.onChoose = [&](QPrinter& printer) {
        toFile(printer, path("printed.pdf"));
        return true;
    };
    struct FileSizeLimit {
        rlimit old{};
        void (*oldHandler)(int) = nullptr;
        explicit FileSizeLimit(rlim_t bytes) {
            getrlimit(RLIMIT_FSIZE, &old);
            oldHandler = signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{bytes, old.rlim_max};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~FileSizeLimit() {
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, oldHandler);
        }
    };
    try {
        const FileSizeLimit limit(20000);
        printTemplate(g, dialogs);
        ADD_FAILURE() << "printed whole";
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    QFile old(path("printed.pdf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the old file");
}

// Qt's own preview dialog, answered by a timer: it asks the page painter for
// the pages and shows as many as the PDF holds, on the settings' paper.
TEST_F(TemplatePrinting, QtsPreviewDialogShowsAsManyPagesAsThePdf) {
    for (const PaperSize paper : {PaperSize::A4, PaperSize::Letter, PaperSize::Fit}) {
        const TemplateGeometry g = templateOn(paper);
        int shown = -1;
        QPageSize::PageSizeId size = QPageSize::Custom;
        test::expectModal([](QWidget* w) { return qobject_cast<QPrintPreviewDialog*>(w); });
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            const auto* widget = dialog->findChild<QPrintPreviewWidget*>();
            ASSERT_TRUE(widget);
            shown = widget->pageCount();
            size = dialog->printer()->pageLayout().pageSize().id();
            dialog->reject();
        });
        QtTemplatePrintDialogs dialogs(nullptr);
        previewTemplate(g, dialogs);
        test::expectNoModal();
        EXPECT_EQ(shown, TemplatePages::forPaper(g, paper).pageCount()) << paperName(paper);
        if (paper != PaperSize::Fit) {
            EXPECT_EQ(size, paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
        }
    }
}

// Qt's own print dialog, answered by a timer: every page or none (no ranges,
// selection or current page), on the settings' paper, not in full-page mode.
// Cancelled, it prints nothing.
TEST_F(TemplatePrinting, QtsPrintDialogPrintsEveryPageOrNone) {
    const TemplateGeometry g = templateOn(PaperSize::Letter);
    bool seen = false;
    test::expectModal([](QWidget* w) { return qobject_cast<QPrintDialog*>(w); });
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        EXPECT_EQ(dialog->printer()->pageLayout().pageSize().id(), QPageSize::Letter);
        EXPECT_FALSE(dialog->printer()->fullPage());
        seen = true;
        dialog->reject();
    });
    QtTemplatePrintDialogs dialogs(nullptr);
    printTemplate(g, dialogs);
    test::expectNoModal();
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace grifograf
