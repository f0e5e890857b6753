/*
 * Test helpers that read PDFs by running the programs named by PDFINFO_PROGRAM, PDFTOTEXT_PROGRAM,
 * PDFFONTS_PROGRAM and PDFTOPPM_PROGRAM, then measure ink on the rendered greyscale pages.
 * renderPages produces the images. solidBars, darkRunsDown and a row-wise counterpart find dark
 * runs in them, and the expect* checks compare those runs with positions that TemplatePages maps
 * from board millimetres onto each page. Pixel positions become millimetres through PixelsPerMm.
 * Problems are reported as gtest failures, so a test goes on after a tool fails.
 */
#include "pdf_reading.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace grifograf::testing {

namespace {

// A pixel counts as ink when its grey value is below 128, the middle of 0–255; every measurement
// here goes through this threshold, so scan lines must hold one byte per pixel, as
// Format_Grayscale8 does.
bool dark(const uchar* row, int x) {
    return row[x] < 128;
}

}  // namespace

// Waits up to 120 s. A timeout, crash or non-zero exit adds a non-fatal failure showing stderr and
// returns an empty array, so callers parse nothing instead of aborting.
QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

std::vector<PdfPage> pdfPages(const QString& pdf) {
    // Pages 1 to 100000 make pdfinfo print one "Page N size" line per page, in points, which is
    // read in page order as the two numbers after "size:".
    const QString info =
        QString::fromUtf8(runTool(PDFINFO_PROGRAM, {"-f", "1", "-l", "100000", pdf}));
    std::vector<PdfPage> pages;
    static const QRegularExpression size(
        QStringLiteral("^Page +(\\d+) size: +([0-9.]+) x ([0-9.]+) pts"),
        QRegularExpression::MultilineOption);
    for (auto match = size.globalMatch(info); match.hasNext();) {
        const auto m = match.next();
        pages.push_back({m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    static const QRegularExpression count(QStringLiteral("^Pages: +(\\d+)$"),
                                          QRegularExpression::MultilineOption);
    const auto m = count.match(info);
    EXPECT_TRUE(m.hasMatch()) << info.toStdString();
    // If no "Pages:" line matched, the capture is empty and converts to 0, so this also fails
    // unless no sizes were read either.
    EXPECT_EQ(m.captured(1).toULongLong(), pages.size());
    return pages;
}

// Returns an empty string when there is no Title line, since a failed match captures nothing.
QString pdfTitle(const QString& pdf) {
    const QString info = QString::fromUtf8(runTool(PDFINFO_PROGRAM, {pdf}));
    static const QRegularExpression title(QStringLiteral("^Title: +(.*)$"),
                                          QRegularExpression::MultilineOption);
    return title.match(info).captured(1);
}

QString pdfText(const QString& pdf) {
    // "-" sends the text to stdout for runTool to collect, and -layout keeps words at their
    // positions on the page instead of reading order.
    return QString::fromUtf8(runTool(PDFTOTEXT_PROGRAM, {"-layout", "-enc", "UTF-8", pdf, "-"}));
}

QStringList pdfFontRows(const QString& pdf) {
    QStringList rows = QString::fromUtf8(runTool(PDFFONTS_PROGRAM, {pdf})).split('\n');
    // Two lines of heading, then one line per font.
    rows.erase(rows.begin(), rows.begin() + std::min<qsizetype>(2, rows.size()));
    // Drops empty lines, such as the one after the final newline.
    rows.removeAll(QString());
    return rows;
}

// 254 dpi is exactly 10 pixels per mm (254 / 25.4). A first of 0 or below renders every page and
// ignores last.
std::vector<QImage> renderPages(const QString& pdf, const QString& folder, int first, int last) {
    const QString prefix = folder + "/page";
    QStringList arguments{"-r", "254", "-gray"};
    if (first > 0) {
        arguments << "-f" << QString::number(first) << "-l" << QString::number(last);
    }
    runTool(PDFTOPPM_PROGRAM, arguments << pdf << prefix);
    // Picks up every page-*.pgm in folder, so the folder must hold no other files of that pattern;
    // each is deleted once read so a later call with the same folder finds only its own pages.
    QStringList names = QDir(folder).entryList({"page-*.pgm"}, QDir::Files, QDir::Name);
    std::vector<QImage> pages;
    for (const QString& name : names) {
        QImage page(folder + "/" + name);
        EXPECT_FALSE(page.isNull()) << name.toStdString();
        pages.push_back(page.convertToFormat(QImage::Format_Grayscale8));
        QFile::remove(folder + "/" + name);
    }
    return pages;
}

// Each row contributes its leftmost dark run of at least minimumLength px. Rows whose runs start
// within 2 px of the previous row's start join one bar, which is kept only if it spans 15 rows or
// more, with top and left from its first row and length the median of its row lengths: a bar of 20
// rows measuring 1000 px, one of them 1003, gives 1000.
std::vector<Bar> solidBars(const QImage& page, int minimumLength) {
    std::vector<Bar> bars;
    Bar current;
    std::vector<int> lengths;
    const auto close = [&] {
        if (lengths.size() >= 15) {
            std::sort(lengths.begin(), lengths.end());
            current.rows = static_cast<int>(lengths.size());
            current.length = lengths[lengths.size() / 2];
            bars.push_back(current);
        }
        lengths.clear();
    };
    int lastStart = -1;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        int start = -1;
        int length = 0;
        // Stops at the first run long enough; shorter runs, such as text, are stepped over.
        for (int x = 0; x < page.width() && start < 0;) {
            if (!dark(row, x)) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < page.width() && dark(row, x))
                ++x;
            if (x - from >= minimumLength) {
                start = from;
                length = x - from;
            }
        }
        // Compares with the previous row rather than the bar's left, so a start that drifts up to
        // 2 px per row stays in one bar.
        if (start >= 0 && lastStart >= 0 && std::abs(start - lastStart) <= 2) {
            lengths.push_back(length);
        } else {
            // A row without a long run, or one that jumps sideways, ends the current bar and may
            // begin the next.
            close();
            if (start >= 0) {
                current.top = y;
                current.left = start;
                lengths.push_back(length);
            }
        }
        lastStart = start;
    }
    // Closes a bar that reaches the bottom of the page.
    close();
    return bars;
}

// Scans column x, which must lie within the page, between rows from and to (end exclusive). Each
// run's centre is the middle of its pixel extent in mm: rows 100 to 109 give (100 + 110) / 2 = 105
// px.
std::vector<double> darkRunsDown(const QImage& page, int x, int from, int to) {
    std::vector<double> centres;
    from = std::max(from, 0);
    to = std::min(to, page.height());
    for (int y = from; y < to;) {
        if (!dark(page.constScanLine(y), x)) {
            ++y;
            continue;
        }
        const int start = y;
        while (y < to && dark(page.constScanLine(y), x))
            ++y;
        centres.push_back((start + y) / 2.0 / PixelsPerMm);
    }
    return centres;
}

namespace {

// The centres of the dark runs along row y from x0 to x1, px; runs closer
// than `gap` px count as one.
std::vector<double> darkRunsAlong(const QImage& page, int y, int x0, int x1, int gap) {
    std::vector<double> centres;
    int start = -1;
    int end = -1;
    // A run ends once more than gap light pixels follow it, so gap 0 splits at any light pixel.
    // Centres are pixel indices, end inclusive: pixels 10 to 13 give 11.5.
    for (int x = std::max(x0, 0); x < std::min(x1, page.width()); ++x) {
        if (!dark(page.constScanLine(y), x)) {
            continue;
        }
        if (start >= 0 && x - end - 1 > gap) {
            centres.push_back((start + end) / 2.0);
            start = -1;
        }
        if (start < 0) {
            start = x;
        }
        end = x;
    }
    if (start >= 0) {
        centres.push_back((start + end) / 2.0);
    }
    return centres;
}

// The ticks of a bar, read along a row just above it, and its labels, read
// as the columns with ink in the band of rows they stand in.
void expectTicksAndLabels(const QImage& page, const Bar& bar, int ticks, int labelEvery,
                          const std::string& what) {
    const int x0 = bar.left;
    // The search window reaches 2 mm beyond both ends so the end ticks are caught; it must stay
    // inside the page, or inked is indexed past its end.
    const int x1 = bar.left + static_cast<int>(std::lround(bar.length));
    const auto tickRuns = darkRunsAlong(page, bar.top - PixelsPerMm / 2, x0 - 2 * PixelsPerMm,
                                        x1 + 2 * PixelsPerMm, 0);
    // ticks divisions have ticks + 1 marks, which must be evenly spaced within 2 px.
    ASSERT_EQ(tickRuns.size(), static_cast<size_t>(ticks + 1)) << what;
    for (int t = 0; t <= ticks; ++t) {
        EXPECT_NEAR(tickRuns[static_cast<size_t>(t)], x0 + bar.length * t / ticks, 2)
            << what << ", tick " << t;
    }
    // The labels' digits lie 4.1 to 5.5 mm above the bar, clear of the
    // longest tick (3.5 mm).
    std::vector<int> inked(static_cast<size_t>(page.width()));
    // Merging ink over the 4 to 6 mm band into one row lets the digits of a label, joined by the
    // half-mm gap below, read as a single run centred on the label.
    for (int y = bar.top - 6 * PixelsPerMm; y < bar.top - 4 * PixelsPerMm; ++y) {
        for (int x = x0 - 2 * PixelsPerMm; x < x1 + 2 * PixelsPerMm; ++x) {
            inked[static_cast<size_t>(x)] |= dark(page.constScanLine(y), x);
        }
    }
    // A one-row image lets darkRunsAlong be reused on the merged band.
    QImage band(page.width(), 1, QImage::Format_Grayscale8);
    for (int x = 0; x < page.width(); ++x) {
        band.scanLine(0)[x] = inked[static_cast<size_t>(x)] ? 0 : 255;
    }
    const auto labels =
        darkRunsAlong(band, 0, x0 - 2 * PixelsPerMm, x1 + 2 * PixelsPerMm, PixelsPerMm / 2);
    // One label every labelEvery ticks, both ends included: 100 ticks labelled every 10 give 11
    // labels.
    ASSERT_EQ(labels.size(), static_cast<size_t>(ticks / labelEvery + 1)) << what;
    for (size_t k = 0; k < labels.size(); ++k) {
        EXPECT_NEAR(labels[k], x0 + bar.length * static_cast<double>(k) * labelEvery / ticks,
                    PixelsPerMm)
            << what << ", label " << k;
    }
}

}  // namespace

void expectRulerOnEveryPage(const std::vector<QImage>& pages) {
    for (size_t i = 0; i < pages.size(); ++i) {
        // 900 px is long enough to skip text and short lines but not the two scale bars.
        const auto bars = solidBars(pages[i], 900);
        ASSERT_EQ(bars.size(), 2u) << "page " << i + 1;
        EXPECT_NEAR(bars[0].length, 100 * PixelsPerMm, 2) << "page " << i + 1;
        // The second bar is 4 inches, 4 × 25.4 mm, and must lie below the first.
        EXPECT_NEAR(bars[1].length, 4 * 25.4 * PixelsPerMm, 2) << "page " << i + 1;
        EXPECT_LT(bars[0].top, bars[1].top);
        expectTicksAndLabels(pages[i], bars[0], 100, 10, "page " + std::to_string(i + 1) + ", mm");
        // Sixty-four sixteenths with a label every 16 give labels at 0 to 4 in, five in all.
        expectTicksAndLabels(pages[i], bars[1], 64, 16, "page " + std::to_string(i + 1) + ", in");
    }
}

// Returns the middle, in mm, of the widest gap between neighbouring strings, so a fret scanned
// there is not hit by a string; the top of each gap is held at 0 or below. With fewer than two
// strings no gap exists, the expectation fails and 0 is returned.
double clearOfStrings(const TemplateGeometry& g) {
    double widest = 0;
    double middle = 0;
    for (size_t s = 1; s < g.strings.size(); ++s) {
        const Line& a = g.strings[s - 1];
        const Line& b = g.strings[s];
        const double from = std::max({a.from.y, a.to.y, 0.0});
        const double to = std::min(b.from.y, b.to.y);
        if (to - from > widest) {
            widest = to - from;
            middle = (from + to) / 2;
        }
    }
    EXPECT_GE(widest, 1) << "no gap between the strings to measure down";
    return middle;
}

void expectFretsInPlace(const TemplateGeometry& g, const TemplatePages& layout,
                        const std::vector<QImage>& pages, bool strict) {
    const double across = clearOfStrings(g);
    // Counts, per mark (0 the nut, then each fret), the pages it was found on.
    std::vector<int> seen(g.frets.size() + 1);
    for (int i = 0; i < layout.pageCount(); ++i) {
        const auto area = layout.drawingArea(i);
        if (area.width == 0) {
            continue;
        }
        std::vector<std::pair<size_t, double>> expected;  // mark (0 the nut), place mm
        std::optional<double> column;
        for (size_t m = 0; m <= g.frets.size(); ++m) {
            const double x = m == 0 ? 0 : g.frets[m - 1].position;
            // A mark that does not map onto this page is left out; the scan column is taken from
            // the last mark that does.
            if (const auto at = layout.paperPoint(i, {x, across})) {
                expected.emplace_back(m, at->y());
                column = at->x();
            }
        }
        if (!column) {
            continue;
        }
        const auto runs = darkRunsDown(pages[static_cast<size_t>(i)],
                                       static_cast<int>(std::lround(*column * PixelsPerMm)),
                                       static_cast<int>(area.top * PixelsPerMm),
                                       static_cast<int>((area.top + area.height) * PixelsPerMm));
        for (const auto& [m, y] : expected) {
            const auto nearest = std::min_element(
                runs.begin(), runs.end(),
                [y = y](double a, double b) { return std::fabs(a - y) < std::fabs(b - y); });
            // ASSERT_NE returns from this whole function, so the pages after this one go
            // unchecked.
            ASSERT_NE(nearest, runs.end());
            EXPECT_NEAR(*nearest, y, 0.2) << "page " << i + 1 << ", mark " << m;
            ++seen[m];
        }
        // In strict mode the runs from 1 mm before the first expected mark to 0.5 mm past the last
        // must be exactly the marks, so stray ink there fails.
        if (strict) {
            const double first = expected.front().second - 1;
            const double last = expected.back().second + 0.5;
            EXPECT_EQ(std::count_if(runs.begin(), runs.end(),
                                    [&](double r) { return r > first && r < last; }),
                      static_cast<long>(expected.size()))
                << "page " << i + 1;
        }
    }
    for (size_t m = 0; m < seen.size(); ++m) {
        EXPECT_GE(seen[m], 1) << "mark " << m << " is on no page";
    }
}

// Each end of every line is measured on each page where a point 1 mm inward, and points 2 mm
// either side of it, all map; each end must be measured on at least one page. fromEnd picks
// line.from, reported as the treble end.
void expectLineEndsInPlace(const std::vector<Line>& lines, const TemplatePages& layout,
                           const std::vector<QImage>& pages) {
    const auto px = [](double mm) { return static_cast<int>(std::floor(mm * PixelsPerMm)); };
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const double dx = line.to.x - line.from.x;
        const double dy = line.to.y - line.from.y;
        const double length = std::hypot(dx, dy);
        // The point `d` mm along the line from an end (inwards for d > 0).
        const auto along = [&](bool fromEnd, double d) {
            const Point& end = fromEnd ? line.from : line.to;
            const double sign = fromEnd ? 1 : -1;
            // A negative d gives a point outside the line, past that end.
            return Point{end.x + sign * dx / length * d, end.y + sign * dy / length * d};
        };
        for (const bool fromEnd : {true, false}) {
            int measured = 0;
            for (int i = 0; i < layout.pageCount(); ++i) {
                const Point inside = along(fromEnd, 1);
                const auto at = layout.paperPoint(i, inside);
                if (!at || !layout.paperPoint(i, {inside.x - 2, inside.y}) ||
                    !layout.paperPoint(i, {inside.x + 2, inside.y})) {
                    continue;
                }
                const QImage& page = pages[static_cast<size_t>(i)];
                // Down the pixel column the place lies in, where the line
                // crosses that column's middle: the board runs down the page,
                // so a line across it crosses every column once.
                const auto yAtColumn = [&](const QPointF& p, int column) {
                    const double slope = dx / dy;  // down the page per mm across it
                    // Moves from the mapped point to the middle of its pixel column along the
                    // line; with dx 1 and dy 10 a column 0.3 mm to the right lies 0.03 mm lower.
                    return p.y() + slope * ((column + 0.5) / PixelsPerMm - p.x());
                };
                const int column = px(at->x());
                const double expected = yAtColumn(*at, column);
                const auto runs =
                    darkRunsDown(page, column, px(expected - 2), px(expected + 2) + 1);
                const auto nearest =
                    std::min_element(runs.begin(), runs.end(), [&](double a, double b) {
                        return std::fabs(a - expected) < std::fabs(b - expected);
                    });
                ASSERT_NE(nearest, runs.end()) << "line " << l << " on page " << i + 1;
                EXPECT_NEAR(*nearest, expected, 0.2)
                    << "line " << l << (fromEnd ? " (treble end)" : " (bass end)") << " on page "
                    << i + 1;
                // Nothing of it past its end.
                if (const auto beyond = layout.paperPoint(i, along(fromEnd, -0.8))) {
                    const int outside = px(beyond->x());
                    const double y = yAtColumn(*beyond, outside);
                    EXPECT_TRUE(darkRunsDown(page, outside, px(y - 0.3), px(y + 0.3) + 1).empty())
                        << "line " << l << (fromEnd ? " (treble end)" : " (bass end)")
                        << " runs on past its end on page " << i + 1;
                }
                ++measured;
            }
            EXPECT_GE(measured, 1) << "line " << l << (fromEnd ? ", treble end" : ", bass end")
                                   << " is measured on no page";
        }
    }
}

}  // namespace grifograf::testing
