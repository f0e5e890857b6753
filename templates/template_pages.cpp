/*
 * Lays out and paints the printed template with Qt, measuring in millimetres on the paper.
 * Constructing TemplatePages runs layOut, which measures every label, table cell and title line in
 * the template font. It then either sizes one fitted page around the drawing with the title block
 * and table beside it, or cuts the drawing into overlapping tiles on a fixed sheet followed by
 * pages for the title block and table. paint draws one page by index: the header, its clipped tile
 * with labels and registration marks, any title and table rows, and the calibration ruler. A
 * PagePainter made for each paint turns millimetres into device units.
 */
#include "template_pages.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <memory>

namespace grifograf {

namespace {

// Every measure of the page below is in millimetres.
constexpr double HeaderHeight = 7.0;   // the first title line and the page's place
constexpr double FooterHeight = 28.0;  // the words and the two bars
constexpr double HeaderSize = 3.0;     // text heights (the font's em)
constexpr double BodySize = 2.8;
constexpr double RulerLabelSize = 2.0;
constexpr double TitleLineHeight = 4.5;
constexpr double RowHeight = 4.2;   // one row of the table
constexpr double ColumnGap = 4.0;   // between two columns of the table
constexpr double TableGap = 8.0;    // between the drawing and the table beside it
constexpr double LabelGap = 1.5;    // between the board and its labels
constexpr double DrawingPad = 3.0;  // above the nut and below the drawing's end
// The height of each ruler bar; ticks rise from its top edge.
constexpr double BarHeight = 2.5;
// The length of the inch bar; at 16 ticks per inch it has 64 ticks.
constexpr double RulerInches = 4.0;
// The bars' 0 from the content's left edge: room for the half of the "0" above it.
constexpr double RulerIndent = 1.5;

// The footer's instruction above the bars, written at the body size; through rulerWidth its width
// is one bound on the content width.
const char* const RulerWords =
    "Печатайте в масштабе 100 %. Проверьте линейкой: эта полоса — 100 мм.";

// The font: a face with Cyrillic loaded from its file where the system has one
// of them, so that the pages do not change with the machine's font set-up;
// else a face the font database says writes Cyrillic; else none (a platform
// without fonts would print boxes).
const QString& templateFontFamily() {
    // Worked out once per process and kept, so the first call fixes the family for every later
    // page. addApplicationFont returns -1 when a file cannot be loaded, and the family list for -1
    // is empty, so the loop moves on to the next file.
    static const QString family = []() -> QString {
        for (const char* file :
             {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
              "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
              "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
            if (!QFile::exists(QString::fromLatin1(file))) {
                continue;
            }
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                return families.front();
            }
        }
        // Without a usable file, the two known names are preferred among the families listed for
        // the Cyrillic writing system, then the first such family. An empty result is what layOut
        // refuses.
        const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
        for (const QString& name :
             {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}) {
            if (cyrillic.contains(name)) {
                return name;
            }
        }
        return cyrillic.isEmpty() ? QString() : cyrillic.front();
    }();
    return family;
}

// Sizes are set in pixels of the device the font is measured on, clamped to at least 1 because a
// small text size can round to 0.
QFont templateFont(int pixelSize) {
    QFont font(templateFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

// Geometry texts are UTF-8; this is where they become QString.
QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A text's advance, mm, at a text height of `size` mm.
double textWidth(const QString& s, double size) {
    // Measured once at 1000 px and scaled linearly, treating the pixel size as the text height, so
    // widths are known without a paint device. An advance of 5500 px at 1000 px gives 15.4 mm at a
    // 2.8 mm text height.
    static const QFontMetricsF metrics(templateFont(1000));
    return metrics.horizontalAdvance(s) / 1000 * size;
}

double widestText(const std::vector<QString>& texts, double size) {
    double widest = 0;
    for (const QString& s : texts) {
        widest = std::max(widest, textWidth(s, size));
    }
    return widest;
}

// Page sides in messages, to 0.1 mm.
std::string pageSideText(double millimetres) {
    return fixedText(millimetres, 1);
}

QString unitName(LengthUnit units) {
    return units == LengthUnit::Inches ? QStringLiteral("дюйм.") : QStringLiteral("мм");
}

// The four headings in column order, each except the fret number carrying the unit. tableCells
// returns its cells in the same order, and layOut and paint pair them by index.
std::vector<QString> tableHeader(LengthUnit units) {
    const QString unit = ", " + unitName(units);
    return {QStringLiteral("Лад"), "От порожка" + unit, "От предыдущего" + unit, "До седла" + unit};
}

// Lengths get 2 decimals in millimetres and 3 in inches.
std::vector<QString> tableCells(const PositionRow& row, LengthUnit units) {
    return {QString::number(row.fret), text(lengthText(row.fromNut, units, 2, 3)),
            text(lengthText(row.fromPrevious, units, 2, 3)),
            text(lengthText(row.toSaddle, units, 2, 3))};
}

// The saddle's label. layOut counts it among the position texts, so that column is wide enough for
// it too.
QString saddleText(const TemplateGeometry& g) {
    return "M " + text(lengthText(g.scaleLength, g.settings.units, 2, 3));
}

// The footer needs room for the wider of two things: the instruction words, or the longer bar with
// its indent, a 2 mm gap and its unit label, which paint places 2 mm past the bar's end.
double rulerWidth() {
    return std::max(
        textWidth(QString::fromUtf8(RulerWords), BodySize),
        RulerIndent + RulerInches * MillimetresPerInch + 2 + textWidth("in", RulerLabelSize));
}

double titleHeight(const TemplateGeometry& g) {
    return static_cast<double>(g.titleLines.size()) * TitleLineHeight + 2;
}

// Millimetres on the paper to a device's units.
class PagePainter {
public:
    // The scales are pixels per millimetre, taken from the device's logical DPI separately for x
    // and y. At 300 dpi each is about 11.81, so the paper point (10, 20) mm with origin (0, 0)
    // lands at about (118.1, 236.2). deviceOrigin is the paper point, in mm, that maps to the
    // device's (0, 0).
    PagePainter(QPainter& painter, QPointF deviceOrigin)
        : p_(painter),
          origin_(deviceOrigin),
          xScale_(painter.device()->logicalDpiX() / MillimetresPerInch),
          yScale_(painter.device()->logicalDpiY() / MillimetresPerInch) {}

    QPointF at(double x, double y) const {
        return {(x - origin_.x()) * xScale_, (y - origin_.y()) * yScale_};
    }
    // Built from two mapped corners, so the rectangle scales on both axes.
    QRectF rect(double x, double y, double w, double h) const {
        return {at(x, y), at(x + w, y + h)};
    }

    // Pen widths are in millimetres, scaled by the vertical factor alone. Every call also drops
    // the brush, so polygons stay outlines.
    void pen(double width, Qt::PenStyle style = Qt::SolidLine, QColor colour = Qt::black) {
        QPen pen(colour, width * yScale_, style, Qt::FlatCap, Qt::MiterJoin);
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
    }
    void line(double x1, double y1, double x2, double y2) {
        p_.drawLine(QLineF(at(x1, y1), at(x2, y2)));
    }
    // Filled without the pen; the ruler bars use this.
    void fill(double x, double y, double w, double h) { p_.fillRect(rect(x, y, w, h), Qt::black); }
    void polygon(const std::vector<QPointF>& points) {
        QPolygonF polygon;
        for (const QPointF& point : points) {
            polygon << at(point.x(), point.y());
        }
        p_.drawPolygon(polygon);
    }
    // The radii scale on each axis separately, so a circle stays round in millimetres on a device
    // with unequal DPI.
    void circle(double x, double y, double r) {
        p_.drawEllipse(at(x, y), r * xScale_, r * yScale_);
    }

    // A text of height `size` with its left, centre or right (`align` -1, 0,
    // 1) at x and its middle at y.
    void write(const QString& s, double x, double y, double size, int align = -1) {
        // The font is picked by its rounded pixel size on this device. drawText puts its baseline
        // at the point, so the baseline goes (ascent − descent) / 2 below y to centre the glyphs;
        // with an ascent of 10 px and a descent of 3 px it sits 3.5 px below. The font is set only
        // when it changes. The pen is always reset to black because an earlier drawing call may
        // have left a grey or dashed one.
        const Font& font = font_(static_cast<int>(std::lround(size * yScale_)));
        const double width = font.metrics.horizontalAdvance(s);
        QPointF point = at(x, y);
        point.rx() -= align < 0 ? 0 : align == 0 ? width / 2 : width;
        point.ry() += (font.metrics.ascent() - font.metrics.descent()) / 2;
        if (current_ != &font) {
            p_.setFont(font.font);
            current_ = &font;
        }
        p_.setPen(Qt::black);
        p_.drawText(point, s);
    }

    void clip(double x, double y, double w, double h) { p_.setClipRect(rect(x, y, w, h)); }
    void unclip() { p_.setClipping(false); }

private:
    struct Font {
        QFont font;
        QFontMetricsF metrics;
    };
    // The page's few text sizes, each made once.
    const Font& font_(int pixelSize) {
        for (const auto& font : fonts_) {
            if (font->font.pixelSize() == std::max(1, pixelSize)) {
                return *font;
            }
        }
        const QFont font = templateFont(pixelSize);
        fonts_.push_back(std::make_unique<Font>(Font{font, QFontMetricsF(font, p_.device())}));
        return *fonts_.back();
    }

    QPainter& p_;
    QPointF origin_;
    double xScale_;
    double yScale_;
    std::vector<std::unique_ptr<Font>> fonts_;
    // The font last set on the painter, used to skip repeated setFont calls.
    const Font* current_ = nullptr;
};

}  // namespace

// Standard papers map to Qt's named sizes. The fitted paper takes the given sheet in millimetres,
// with ExactMatch so Qt keeps that size instead of snapping to a nearby standard one.
QPageSize templatePageSize(PaperSize paper, const PageSheet& sheet) {
    switch (paper) {
        case PaperSize::A4:
            return QPageSize(QPageSize::A4);
        case PaperSize::Letter:
            return QPageSize(QPageSize::Letter);
        case PaperSize::Legal:
            return QPageSize(QPageSize::Legal);
        case PaperSize::A3:
            return QPageSize(QPageSize::A3);
        case PaperSize::Fit:
            break;
    }
    return QPageSize(QSizeF(sheet.width, sheet.height), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

// For the fitted paper this lays out all the pages to learn the sheet, so it can throw whatever
// layOut throws; the standard papers need only their name.
QPageSize templatePageSize(const TemplateGeometry& geometry) {
    const PaperSize paper = geometry.settings.paper;
    // Only the fitted page needs the layout to know its size.
    return templatePageSize(
        paper, paper == PaperSize::Fit ? TemplatePages::fitted(geometry).sheet() : PageSheet{});
}

// Sheet sizes in millimetres, with Letter and Legal converted from inches. The fitted paper has no
// fixed sheet, and forPaper takes that as the cue to fit.
std::optional<PageSheet> paperSheet(PaperSize paper) {
    switch (paper) {
        case PaperSize::A4:
            return PageSheet{210, 297};
        case PaperSize::Letter:
            return PageSheet{8.5 * MillimetresPerInch, 11 * MillimetresPerInch};
        case PaperSize::Legal:
            return PageSheet{8.5 * MillimetresPerInch, 14 * MillimetresPerInch};
        case PaperSize::A3:
            return PageSheet{297, 420};
        case PaperSize::Fit:
            break;
    }
    return std::nullopt;
}

// A fixed sheet, tiled.
TemplatePages::TemplatePages(const TemplateGeometry& geometry, const PageSheet& sheet)
    : TemplatePages(geometry, sheet, false) {}

TemplatePages::TemplatePages(const TemplateGeometry& geometry, const PageSheet& sheet, bool fit)
    : geometry_(geometry), sheet_(sheet) {
    layOut(fit);
}

// Starts from an empty sheet, which layOut replaces with one sized to the content.
TemplatePages TemplatePages::fitted(const TemplateGeometry& geometry) {
    return TemplatePages(geometry, PageSheet{}, true);
}

TemplatePages TemplatePages::forPaper(const TemplateGeometry& geometry, PaperSize paper) {
    if (const auto sheet = paperSheet(paper)) {
        return TemplatePages(geometry, *sheet);
    }
    return fitted(geometry);
}

void TemplatePages::layOut(bool fit) {
    // Fonts and their metrics need a QGuiApplication, and the pages need a face with Cyrillic;
    // without either, nothing is laid out.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        templateFontFamily().isEmpty()) {
        throw ETemplateError("There is no font with Cyrillic letters for the template's pages");
    }
    const TemplateGeometry& g = geometry_;
    const LengthUnit units = g.settings.units;

    // The drawing: the fret numbers left of the board, the distances right of
    // it, each label at its fret, in the column the geometry gives it.
    double narrowest = INFINITY;
    std::vector<QString> numbers;
    // The saddle's text goes first among the position texts, so it is measured with the fret
    // distances.
    std::vector<QString> positions{saddleText(g)};
    // narrowest is the smallest gap from the previous fret or the nut: the same spacing
    // buildTemplate tested.
    for (const PositionRow& row : positionRows(g)) {
        narrowest = std::min(narrowest, row.fromPrevious);
    }
    for (const FretMark& fret : g.frets) {
        numbers.push_back(text(fret.numberText));
        positions.push_back(text(fret.positionText));
    }
    // Labels scale with the tightest spacing at 85 % of it, but never below LabelRoom or above 2.5
    // mm. A 2 mm gap gives 1.7 mm labels, a 1 mm gap 1.2 mm, and a 5 mm gap 2.5 mm.
    labelSize_ = std::clamp(0.85 * narrowest, LabelRoom, 2.5);
    // A second label column is reserved on each side only where some fret was staggered.
    labelColumns_ =
        std::any_of(g.frets.begin(), g.frets.end(),
                    [](const FretMark& f) { return f.labelPlace == LabelPlace::Staggered; })
            ? 2
            : 1;
    numberColumn_ = widestText(numbers, labelSize_) + 1;
    positionColumn_ = widestText(positions, labelSize_) + 1;
    // From left to right across the page: the number columns, a gap, the board's half width to its
    // centre, the other half, a gap, then the position columns. With 3 mm numbers, 8 mm positions,
    // one column and a half width of 28.13 mm, the centre is 32.63 mm in and the drawing 70.26 mm
    // wide. Down the page, the drawing is the board's length between two 3 mm pads.
    boardCentre_ = labelColumns_ * numberColumn_ + LabelGap + g.halfWidth();
    drawingWidth_ = boardCentre_ + g.halfWidth() + LabelGap + labelColumns_ * positionColumn_;
    nutY_ = DrawingPad;
    drawingHeight_ = nutY_ + g.length() + DrawingPad;

    // The table's columns.
    const std::vector<PositionRow> rows = positionRows(g);
    // The texts are grouped by column: each holds its header and then every row's cell, so a
    // column's width is its widest text plus the gap.
    std::vector<std::vector<QString>> tableTexts(4);
    const std::vector<QString> header = tableHeader(units);
    for (size_t c = 0; c < 4; ++c) {
        tableTexts[c].push_back(header[c]);
    }
    for (const PositionRow& row : rows) {
        const std::vector<QString> cells = tableCells(row, units);
        for (size_t c = 0; c < 4; ++c) {
            tableTexts[c].push_back(cells[c]);
        }
    }
    tableColumns_.clear();
    double tableWidth = 0;
    for (const auto& column : tableTexts) {
        tableColumns_.push_back(widestText(column, BodySize) + ColumnGap);
        tableWidth += tableColumns_.back();
    }
    double titleWidth = 0;
    for (const std::string& line : g.titleLines) {
        titleWidth = std::max(titleWidth, textWidth(text(line), BodySize));
    }
    // The header holds the first title line and the page counter. "000 / 000" reserves room for a
    // counter of up to three digits on each side, with 5 mm between the two.
    const double headerWidth =
        textWidth(text(g.titleLines.front()), HeaderSize) + 5 + textWidth("000 / 000", HeaderSize);
    const double rowCount = static_cast<double>(rows.size());

    // The one fitted page: the drawing, the title block and the table beside it.
    const double besideWidth = std::max(tableWidth, titleWidth);
    // The fitted content is the drawing with the table or title beside it, whichever is wider, but
    // never narrower than the ruler or the header. Its height adds one row for the table's header
    // row.
    const double fittedWidth =
        std::max({drawingWidth_ + TableGap + besideWidth, rulerWidth(), headerWidth});
    const double fittedHeight =
        std::max(drawingHeight_, titleHeight(g) + (rowCount + 1) * RowHeight);
    // The sheet adds the header and footer bands to the content, plus a margin on each side.
    const PageSheet fittedSheet{fittedWidth + 2 * PageMargin,
                                fittedHeight + HeaderHeight + FooterHeight + 2 * PageMargin};
    const double fittedLongest = std::max(fittedSheet.width, fittedSheet.height);

    pages_.clear();
    if (fit) {
        contentWidth_ = fittedWidth;
        contentHeight_ = fittedHeight;
        sheet_ = fittedSheet;
        if (fittedLongest > MaxFittedPageSide) {
            throw ETemplateError("The template is too large for one page: " +
                                 fixedTextApart(fittedLongest, MaxFittedPageSide, 1) +
                                 " mm, at most " + pageSideText(MaxFittedPageSide) + " mm");
        }
        // The single page is tile (0, 0) holding the whole drawing, with the title block and every
        // table row beside it at tableLeft_.
        contentLeft_ = PageMargin;
        contentTop_ = PageMargin + HeaderHeight;
        tileWidth_ = drawingWidth_;
        tileHeight_ = drawingHeight_;
        drawingOffset_ = 0;
        tableLeft_ = contentLeft_ + drawingWidth_ + TableGap;
        rows_ = columns_ = 1;
        pages_.push_back(Page{0, 0, 0, static_cast<int>(rows.size()), true});
        return;
    }

    // How a sheet takes the tiles and the table; nothing where its printable
    // area cannot hold the ruler, a tile larger than the overlap, and the
    // title block with some rows of the table.
    struct Tiling {
        double contentWidth, contentHeight, columns, tileRows, firstRows, laterRows, pageCount;
    };
    const auto tilingOn = [&](const PageSheet& paper) -> std::optional<Tiling> {
        Tiling t{};
        // Each margin is PageMargin or the sheet's own margin, whichever is larger, and the header
        // and footer bands come out of the height.
        t.contentWidth =
            paper.width - std::max(PageMargin, paper.left) - std::max(PageMargin, paper.right);
        t.contentHeight = paper.height - std::max(PageMargin, paper.top) -
                          std::max(PageMargin, paper.bottom) - HeaderHeight - FooterHeight;
        const double minimumTile = 2 * TileOverlap;
        // Besides fitting the ruler, the table and the header, the width and height must exceed
        // twice the overlap so each tile advances. The height must also take the title block and
        // three rows, which leaves at least one table row per page and keeps laterRows above 0 for
        // the division below. The negated tests also refuse a NaN size.
        if (!(t.contentWidth >= std::max({rulerWidth(), tableWidth, minimumTile, headerWidth})) ||
            !(t.contentHeight >= std::max(minimumTile, titleHeight(g) + 3 * RowHeight))) {
            return std::nullopt;
        }
        // n tiles of width w overlapping by o cover n·w − (n − 1)·o, so n = ceil((D − o) / (w −
        // o)) tiles cover a drawing of length D. Were the overlap 20 mm, a 900 mm drawing on 240
        // mm of content would take ceil(880 / 220) = 4 tile rows.
        t.columns = drawingWidth_ <= t.contentWidth
                        ? 1
                        : std::ceil((drawingWidth_ - TileOverlap) / (t.contentWidth - TileOverlap));
        t.tileRows =
            drawingHeight_ <= t.contentHeight
                ? 1
                : std::ceil((drawingHeight_ - TileOverlap) / (t.contentHeight - TileOverlap));
        // The first table page also carries the title block, and every count drops one row for the
        // repeated header. If all rows fit on the first page the table takes one page; otherwise
        // the rest are spread over full pages.
        t.firstRows =
            std::floor((t.contentHeight - titleHeight(g)) / RowHeight) - 1;  // less the header row
        t.laterRows = std::floor(t.contentHeight / RowHeight) - 1;
        const double tablePages =
            rowCount <= t.firstRows ? 1 : 1 + std::ceil((rowCount - t.firstRows) / t.laterRows);
        t.pageCount = t.columns * t.tileRows + tablePages;
        return t;
    };

    // The error names the printable area from the sheet's own margins, which can be smaller than
    // PageMargin.
    const std::optional<Tiling> tiling = tilingOn(sheet_);
    if (!tiling) {
        throw ETemplateError("The printable area of the page, " +
                             pageSideText(sheet_.width - sheet_.left - sheet_.right) + " × " +
                             pageSideText(sheet_.height - sheet_.top - sheet_.bottom) +
                             " mm, is too small for the template");
    }
    if (tiling->pageCount > MaxTemplatePages) {
        // Advice that can help: a larger standard paper where one takes the
        // template, else the one fitted page where a PDF can hold it.
        const PageSheet largest = *paperSheet(PaperSize::A3);
        // A3 is the largest standard sheet here. Larger paper is advised only where A3 has more
        // area than this sheet and tiles the template within the page limit. Otherwise the fitted
        // page is advised if it is within its size limit, and otherwise neither.
        const std::optional<Tiling> onLargest = tilingOn(largest);
        std::string advice;
        if (sheet_.width * sheet_.height < largest.width * largest.height && onLargest &&
            onLargest->pageCount <= MaxTemplatePages) {
            advice = "choose a larger paper";
        } else if (fittedLongest <= MaxFittedPageSide) {
            advice = "choose the paper fitted to the template (one page, for a plotter)";
        } else {
            advice = "no paper takes it: save it as SVG or DXF, or make the template smaller";
        }
        throw ETemplateError("The template would need " + fixedText(tiling->pageCount, 0) +
                             " pages, more than " + std::to_string(MaxTemplatePages) + "; " +
                             advice);
    }
    // From here the tiling is fixed: a tile is the whole content area, and a single column of
    // tiles is centred across it.
    contentLeft_ = std::max(PageMargin, sheet_.left);
    contentTop_ = std::max(PageMargin, sheet_.top) + HeaderHeight;
    contentWidth_ = tiling->contentWidth;
    contentHeight_ = tiling->contentHeight;
    tileWidth_ = contentWidth_;
    tileHeight_ = contentHeight_;
    const double columns = tiling->columns;
    const double tileRows = tiling->tileRows;
    const double firstRows = tiling->firstRows;
    const double laterRows = tiling->laterRows;
    columns_ = static_cast<int>(columns);
    rows_ = static_cast<int>(tileRows);
    drawingOffset_ = columns_ == 1 ? (tileWidth_ - drawingWidth_) / 2 : 0;
    // Tile pages come first, row by row down the board and column by column across it; the table
    // pages follow.
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            pages_.push_back(Page{r, c, 0, 0, false});
        }
    }
    const int total = static_cast<int>(rows.size());
    // Each table page takes as many rows as it holds, the first one together with the title block.
    // Counts are at least 1, so the loop always advances. For example, 24 rows with 10 on the
    // first page and 50 on later ones give pages of rows 0–9 and 10–23.
    for (int first = 0; first < total;) {
        const bool title = first == 0;
        const int count = std::min(total - first, static_cast<int>(title ? firstRows : laterRows));
        pages_.push_back(Page{-1, -1, first, count, title});
        first += count;
    }
    tableLeft_ = contentLeft_;
}

// Each further column and row shifts the drawing by a tile less the overlap, so neighbouring tiles
// repeat TileOverlap mm of it. The result is the drawing's top-left corner on this page in paper
// millimetres, and it can lie far outside the page.
QPointF TemplatePages::drawingOrigin(const Page& page) const {
    return {contentLeft_ + drawingOffset_ - page.column * (tileWidth_ - TileOverlap),
            contentTop_ - page.row * (tileHeight_ - TileOverlap)};
}

// Table pages have no drawing area and get an empty Rect.
TemplatePages::Rect TemplatePages::drawingArea(int index) const {
    const Page& page = pages_.at(static_cast<size_t>(index));
    if (page.row < 0) {
        return {};
    }
    return {contentLeft_, contentTop_, tileWidth_, tileHeight_};
}

// Maps a geometry point the way paint does: x down the page from the nut, y across from the
// board's centre. It gives nothing for a table page or for a point outside this tile. The bounds
// are inclusive, so a point in an overlap can be on two pages.
std::optional<QPointF> TemplatePages::paperPoint(int index, Point point) const {
    const Page& page = pages_.at(static_cast<size_t>(index));
    if (page.row < 0) {
        return std::nullopt;
    }
    const QPointF origin = drawingOrigin(page);
    const QPointF onPaper(origin.x() + boardCentre_ + point.y, origin.y() + nutY_ + point.x);
    const Rect area = drawingArea(index);
    if (onPaper.x() < area.left || onPaper.x() > area.left + area.width || onPaper.y() < area.top ||
        onPaper.y() > area.top + area.height) {
        return std::nullopt;
    }
    return onPaper;
}

void TemplatePages::paint(QPainter& painter, int index, QPointF deviceOrigin) const {
    const Page& page = pages_.at(static_cast<size_t>(index));
    const TemplateGeometry& g = geometry_;
    PagePainter p(painter, deviceOrigin);
    // save and restore bracket the page, so the caller's painter state comes back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The header: what the pages are, and this one's place among them.
    const double headerY = contentTop_ - HeaderHeight + HeaderSize / 2 + 0.5;
    p.write(text(g.titleLines.front()), contentLeft_, headerY, HeaderSize);
    p.write(QString::number(index + 1) + " / " + QString::number(pageCount()),
            contentLeft_ + contentWidth_, headerY, HeaderSize, 1);

    if (page.row >= 0) {
        const Rect area = drawingArea(index);
        // Clipping to the tile keeps the drawing off the margins, header and footer; it is lifted
        // before the table and the ruler.
        p.clip(area.left, area.top, area.width, area.height);
        const QPointF origin = drawingOrigin(page);
        // A point of the geometry on the paper: x runs down the page from the
        // nut, y across it.
        const auto on = [&](Point q) {
            return QPointF(origin.x() + boardCentre_ + q.y, origin.y() + nutY_ + q.x);
        };
        const auto drawLine = [&](const Line& l) {
            const QPointF a = on(l.from);
            const QPointF b = on(l.to);
            p.line(a.x(), a.y(), b.x(), b.y());
        };

        p.pen(0.1, Qt::DashDotLine, QColor(96, 96, 96));
        drawLine(g.centre);
        p.pen(0.25);
        std::vector<QPointF> outline;
        for (const Point& corner : g.outline) {
            outline.push_back(on(corner));
        }
        p.polygon(outline);
        p.pen(0.3);
        drawLine(g.nut);
        drawLine(g.saddle);
        // A label is written only on a page that shows it whole: the page
        // next to it along the board does.
        const auto whole = [&](double y) {
            // Tests only the vertical extent of the label's line against the tile.
            return y - labelSize_ / 2 >= area.top && y + labelSize_ / 2 <= area.top + area.height;
        };
        // Numbers are right-aligned 0.5 mm short of their innermost column's right edge, and
        // distances are left-aligned just past the board's widest edge. A staggered label moves
        // one column further out on each side.
        const double numbersRight = origin.x() + labelColumns_ * numberColumn_;
        const double positionsLeft = origin.x() + boardCentre_ + g.halfWidth() + LabelGap;
        for (const FretMark& fret : g.frets) {
            if (fret.slot) {
                p.pen(0.1);
                std::vector<QPointF> slot;
                for (const Point& corner : *fret.slot) {
                    slot.push_back(on(corner));
                }
                p.polygon(slot);
            } else {
                p.pen(0.2);
                drawLine(fret.line);
            }
            // Each fret's line or slot is drawn before its labels are written or skipped, so a
            // left-out label never hides a fret.
            const int column = fret.labelPlace == LabelPlace::Staggered ? 1 : 0;
            const double y = on(fret.line.from).y();
            if (fret.labelPlace == LabelPlace::LeftOut || !whole(y)) {
                continue;
            }
            p.write(text(fret.numberText), numbersRight - column * numberColumn_ - 0.5, y,
                    labelSize_, 1);
            p.write(text(fret.positionText), positionsLeft + column * positionColumn_, y,
                    labelSize_);
        }
        // The saddle's label always takes the first column on the distances side, the place
        // placeLabels keeps free near M.
        if (whole(on(g.saddle.from).y())) {
            p.write(saddleText(g), positionsLeft, on(g.saddle.from).y(), labelSize_);
        }

        // Registration marks on every seam with a neighbouring page: the same
        // place of the drawing on both pages, to lay one over the other.
        p.pen(0.15);
        // A mark is a 3 mm circle crossed by 8 mm lines, centred on a seam 5 mm in from each end
        // of the tile.
        const auto mark = [&](double x, double y) {
            p.circle(x, y, 3);
            p.line(x - 4, y, x + 4, y);
            p.line(x, y - 4, x, y + 4);
        };
        // Seams sit in the middle of the overlap, and only on sides that have a neighbour. Both
        // pages mark the same drawing point: with tile height h and overlap o, the bottom seam of
        // row r lies h − o/2 + r(h − o) down the drawing. The top seam of row r + 1 lies o/2 + (r
        // + 1)(h − o), which is the same value.
        const double half = TileOverlap / 2;
        std::vector<double> rowSeams;
        std::vector<double> columnSeams;
        if (page.row > 0)
            rowSeams.push_back(area.top + half);
        if (page.row + 1 < rows_)
            rowSeams.push_back(area.top + area.height - half);
        if (page.column > 0)
            columnSeams.push_back(area.left + half);
        if (page.column + 1 < columns_)
            columnSeams.push_back(area.left + area.width - half);
        for (const double y : rowSeams) {
            mark(area.left + 5, y);
            mark(area.left + area.width - 5, y);
        }
        for (const double x : columnSeams) {
            mark(x, area.top + 5);
            mark(x, area.top + area.height - 5);
        }
        // A dashed grey line along each seam shows where to trim or lay the neighbouring page.
        p.pen(0.1, Qt::DashLine, QColor(128, 128, 128));
        for (const double y : rowSeams) {
            p.line(area.left, y, area.left + area.width, y);
        }
        for (const double x : columnSeams) {
            p.line(x, area.top, x, area.top + area.height);
        }
        p.unclip();
    }

    // The title block and the table's rows on this page.
    if (page.titleBlock || page.tableRows > 0) {
        // The table starts at the content's top: beside the drawing on a fitted page, otherwise
        // alone on its page.
        double y = contentTop_;
        if (page.titleBlock) {
            for (const std::string& line : g.titleLines) {
                p.write(text(line), tableLeft_, y + TitleLineHeight / 2, BodySize);
                y += TitleLineHeight;
            }
            y += 2;
        }
        const std::vector<PositionRow> rows = positionRows(g);
        // Each cell is right-aligned ColumnGap short of its column's right edge, with the column
        // widths summed from tableLeft_.
        const auto writeRow = [&](const std::vector<QString>& cells, double rowY) {
            double x = tableLeft_;
            for (size_t c = 0; c < cells.size(); ++c) {
                x += tableColumns_[c];
                p.write(cells[c], x - ColumnGap, rowY + RowHeight / 2, BodySize, 1);
            }
        };
        // Every table page repeats the header row, which is the row layOut took off each page's
        // count.
        writeRow(tableHeader(g.settings.units), y);
        y += RowHeight;
        double tableWidth = 0;
        for (const double w : tableColumns_)
            tableWidth += w;
        p.pen(0.15);
        // A rule under the header, 0.4 mm above the first row's band, ending half a gap past the
        // last column's text.
        p.line(tableLeft_, y - 0.4, tableLeft_ + tableWidth - ColumnGap / 2, y - 0.4);
        // Rows are indices into the positions table, from this page's first row to first + count.
        for (int r = page.firstTableRow; r < page.firstTableRow + page.tableRows; ++r) {
            writeRow(tableCells(rows[static_cast<size_t>(r)], g.settings.units), y);
            y += RowHeight;
        }
    }

    // The calibration ruler: the words, a 100 mm bar with millimetre ticks and
    // a 4 in bar with 1/16 in ticks, each bar solid from its 0 to its end.
    const double x0 = contentLeft_ + RulerIndent;
    // The top of the footer band: the sheet's height less the larger bottom margin and the band,
    // so the ruler keeps its place at the foot of every page.
    const double footer = sheet_.height - std::max(PageMargin, sheet_.bottom) - FooterHeight;
    p.write(QString::fromUtf8(RulerWords), contentLeft_, footer + 4, BodySize);
    // A bar is filled from barTop down by BarHeight, starting at x0. Ticks rise from its top edge,
    // length / ticks apart, and any label is centred above the tallest tick, 0.3 mm clear of its
    // 3.5 mm. The unit label goes 2 mm past the bar's end.
    const auto ruler = [&](double barTop, double length, int ticks, const auto& tickLength,
                           const auto& label, const QString& unit) {
        p.fill(x0, barTop, length, BarHeight);
        p.pen(0.12);
        for (int t = 0; t <= ticks; ++t) {
            const double x = x0 + length * t / ticks;
            p.line(x, barTop, x, barTop - tickLength(t));
            const QString name = label(t);
            if (!name.isEmpty()) {
                p.write(name, x, barTop - 3.5 - 0.3 - RulerLabelSize / 2, RulerLabelSize, 0);
            }
        }
        p.write(unit, x0 + length + 2, barTop + BarHeight / 2, RulerLabelSize);
    };
    // The millimetre bar, 13 mm into the footer: ticks of 3.5 mm with a label every 10 mm, 2.5 mm
    // every 5 mm, and 1.5 mm for the rest.
    ruler(
        footer + 13, 100.0, 100, [](int t) { return t % 10 == 0  ? 3.5
                                                    : t % 5 == 0 ? 2.5
                                                                 : 1.5; },
        [](int t) { return t % 10 == 0 ? QString::number(t) : QString(); }, QStringLiteral("мм"));
    const int sixteenths = static_cast<int>(RulerInches) * 16;
    // The inch bar, 24 mm into the footer, with a tick every sixteenth. Each tick's height follows
    // the coarsest division it falls on: t = 24 is 1.5 in, a half inch, so 3.0 mm. Labels 0 to 4
    // mark the whole inches.
    ruler(
        footer + 24, RulerInches * MillimetresPerInch, sixteenths,
        [](int t) {
            return t % 16 == 0 ? 3.5 : t % 8 == 0 ? 3.0 : t % 4 == 0 ? 2.4 : t % 2 == 0 ? 1.8 : 1.2;
        },
        [](int t) { return t % 16 == 0 ? QString::number(t / 16) : QString(); },
        QStringLiteral("in"));
    painter.restore();
}

}  // namespace grifograf
