#include "page_model.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "font_metrics.h"

namespace grifograf {

namespace {

// Every measure of the page below is in millimetres.
constexpr double HeaderHeight = 7.0;   // the first title line and the page's place
constexpr double FooterHeight = 28.0;  // the words and the two bars
constexpr double HeaderSize = 3.0;     // text heights (the font's em)
constexpr double BodySize = 2.8;
constexpr double RulerLabelSize = 2.0;
constexpr double TitleLineHeight = 4.5;
constexpr double RowHeight = 4.2;     // one row of the table
constexpr double ColumnGap = 4.0;     // between two columns of the table
constexpr double TableGap = 8.0;      // between the drawing and the table beside it
constexpr double PageLabelGap = 1.5;  // between the board and its labels
constexpr double DrawingPad = 3.0;    // above the nut and below the drawing's end
constexpr double BarHeight = 2.5;
constexpr double StringPen = 0.12;  // the strings' lines: thinner than a fret's 0.2, and grey
constexpr int StringGrey = 64;
constexpr double RulerInches = 4.0;
// The bars' 0 from the content's left edge: room for the half of the "0" above it.
constexpr double RulerIndent = 1.5;

constexpr const char* RulerWords =
    "Печатайте в масштабе 100 %. Проверьте линейкой: эта полоса — 100 мм.";

double widestText(const std::vector<std::string>& texts, double size) {
    double widest = 0;
    for (const std::string& s : texts) {
        widest = std::max(widest, font_metrics::textWidth(s, size));
    }
    return widest;
}

std::string pageSideText(double millimetres) {
    return fixedText(millimetres, 1);
}

// The table's heading. A square board's is one row, a heading over each
// column; a fanned board's gives each distance's heading over a pair of
// columns, the first string's and the last's, which a second row names.
struct TableHeading {
    std::vector<std::string> pairs;    // over columns 1 and 2, 3 and 4, 5 and 6
    std::vector<std::string> columns;  // the last row's, one per column
};

TableHeading tableHeading(const TemplateGeometry& g) {
    const std::string unit = ", " + std::string(unitOf(g.settings.units).shortName);
    std::vector<std::string> distances{"От порожка" + unit, "От предыдущего" + unit,
                                       "До седла" + unit};
    if (!g.fanned) {
        distances.insert(distances.begin(), "Лад");
        return {{}, std::move(distances)};
    }
    const std::string first = "1-я струна";
    const std::string last = std::to_string(g.strings.size()) + "-я струна";
    return {std::move(distances), {"Лад", first, last, first, last, first, last}};
}

std::vector<std::string> tableCells(const PositionRow& row, const TemplateGeometry& g) {
    const LengthUnit units = g.settings.units;
    if (!g.fanned) {
        return {std::to_string(row.fret), labelLength(row.fromNut, units),
                labelLength(row.fromPrevious, units), labelLength(row.toSaddle, units)};
    }
    return {std::to_string(row.fret),
            labelLength(row.trebleFromNut, units),
            labelLength(row.fromNut, units),
            labelLength(row.trebleFromPrevious, units),
            labelLength(row.fromPrevious, units),
            labelLength(row.trebleToSaddle, units),
            labelLength(row.toSaddle, units)};
}

std::string saddleText(const TemplateGeometry& g) {
    return "M " + labelLength(g.scaleLength, g.settings.units);
}

double rulerWidth() {
    return std::max(font_metrics::textWidth(RulerWords, BodySize),
                    RulerIndent + RulerInches * MillimetresPerInch + 2 +
                        font_metrics::textWidth("in", RulerLabelSize));
}

double titleBlockHeight(const TemplateGeometry& g) {
    return static_cast<double>(g.titleLines.size()) * TitleLineHeight + 2;
}

// How far the board's lines reach, mm in the geometry's frame: along it from
// `near` to `far`, across it `half` either side of the centre line. The
// geometry's own extent, and every point drawn (a slot's corner beyond the
// board's end included), so that no page cuts a line off.
struct DrawingExtent {
    double near = 0;
    double far = 0;
    double half = 0;
};

DrawingExtent drawingExtent(const TemplateGeometry& g) {
    DrawingExtent e{0, g.length(), g.halfWidth()};
    const auto take = [&e](const Point& p) {
        e.near = std::min(e.near, p.x);
        e.far = std::max(e.far, p.x);
        e.half = std::max(e.half, std::fabs(p.y));
    };
    const auto takeLine = [&take](const Line& l) {
        take(l.from);
        take(l.to);
    };
    for (const Point& corner : g.outline) {
        take(corner);
    }
    for (const Line& l : {g.nut, g.saddle, g.centre}) {
        takeLine(l);
    }
    for (const Line& string : g.strings) {
        takeLine(string);
    }
    for (const FretMark& fret : g.frets) {
        takeLine(fret.line);
        if (fret.slot) {
            for (const Point& corner : *fret.slot) {
                take(corner);
            }
        }
    }
    return e;
}

}  // namespace

// Adds a page's items, each of one part.
class PageItems {
public:
    explicit PageItems(std::vector<PageItem>& items) : items_(items) {}

    void part(PagePart part) { part_ = part; }
    void pen(double width, PageStroke stroke = PageStroke::Solid, int grey = 0) {
        pen_ = PagePen{width, stroke, grey};
    }
    void line(double x1, double y1, double x2, double y2) {
        add(PageLine{{x1, y1}, {x2, y2}, pen_});
    }
    void polygon(std::vector<PagePoint> points) { add(PagePolygon{std::move(points), pen_}); }
    void circle(double x, double y, double r) { add(PageCircle{{x, y}, r, pen_}); }
    void fill(double x, double y, double w, double h) { add(PageBar{{x, y, w, h}}); }
    // A text of height `size` with its left, centre or right at x and its
    // middle at y.
    void write(std::string s, double x, double y, double size, TextAlign align = TextAlign::Left) {
        PageText text;
        text.width = font_metrics::textWidth(s, size);
        text.text = std::move(s);
        text.size = size;
        text.align = align;
        text.anchor = x;
        text.left = align == TextAlign::Left     ? x
                    : align == TextAlign::Centre ? x - text.width / 2
                                                 : x - text.width;
        text.baseline = font_metrics::baselineFor(y, size);
        add(std::move(text));
    }

private:
    template <typename Shape>
    void add(Shape shape) {
        items_.push_back(PageItem{part_, std::move(shape)});
    }

    std::vector<PageItem>& items_;
    PagePart part_ = PagePart::Header;
    PagePen pen_;
};

std::optional<PageSheet> paperSheet(PaperSize paper) {
    const Paper& entry = paperOf(paper);
    if (!(entry.width > 0)) {
        return std::nullopt;
    }
    return PageSheet{entry.width, entry.height};
}

PageModel::PageModel(const TemplateGeometry& geometry, const PageSheet& sheet)
    : PageModel(geometry, sheet, false) {}

PageModel::PageModel(const TemplateGeometry& geometry, const PageSheet& sheet, bool fit)
    : sheet_(sheet) {
    layOut(geometry, fit);
    for (int i = 0; i < pageCount(); ++i) {
        place(geometry, i);
    }
}

PageModel PageModel::fitted(const TemplateGeometry& geometry) {
    return PageModel(geometry, PageSheet{}, true);
}

PageModel PageModel::forPaper(const TemplateGeometry& geometry, PaperSize paper) {
    if (const auto sheet = paperSheet(paper)) {
        return PageModel(geometry, *sheet);
    }
    return fitted(geometry);
}

void PageModel::layOut(const TemplateGeometry& g, bool fit) {
    title_ = g.titleLines.empty() ? std::string() : g.titleLines.front();
    const std::vector<PositionRow> rows = positionRows(g);
    measureDrawing(g, rows);
    measureTable(g, rows);
    measureFittedPage(g);
    pages_.clear();
    if (fit) {
        layOutFittedPage();
        return;
    }
    const std::optional<Tiling> tiling = tilingOn(sheet_);
    if (!tiling) {
        throw ETemplateError("The printable area of the page, " +
                             pageSideText(sheet_.width - sheet_.left - sheet_.right) + " × " +
                             pageSideText(sheet_.height - sheet_.top - sheet_.bottom) +
                             " mm, is too small for the template");
    }
    refuseTooManyPages(*tiling);
    layOutTiles(*tiling);
}

// The drawing: the treble side's labels (the fret numbers) left of the
// board, the bass side's distances right of it, each label at its own end of
// its fret, in the column the geometry gives it.
void PageModel::measureDrawing(const TemplateGeometry& g, const std::vector<PositionRow>& rows) {
    double narrowest = INFINITY;
    std::vector<std::string> trebleLabels;
    std::vector<std::string> bassLabels{saddleText(g)};
    for (const PositionRow& row : rows) {
        narrowest = std::min({narrowest, row.fromPrevious, row.trebleFromPrevious});
    }
    for (const FretMark& fret : g.frets) {
        trebleLabels.push_back(fret.trebleSideText);
        bassLabels.push_back(fret.positionText);
    }
    labelSize_ = std::clamp(0.85 * narrowest, LabelRoom, 2.5);
    labelColumns_ =
        std::any_of(g.frets.begin(), g.frets.end(),
                    [](const FretMark& f) { return f.labelPlace == LabelPlace::Staggered; })
            ? 2
            : 1;
    trebleColumn_ = widestText(trebleLabels, labelSize_) + 1;
    bassColumn_ = widestText(bassLabels, labelSize_) + 1;
    const DrawingExtent extent = drawingExtent(g);
    halfWidth_ = extent.half;
    boardCentre_ = labelColumns_ * trebleColumn_ + PageLabelGap + halfWidth_;
    drawingWidth_ = boardCentre_ + halfWidth_ + PageLabelGap + labelColumns_ * bassColumn_;
    alongOrigin_ = DrawingPad - extent.near;
    drawingHeight_ = alongOrigin_ + extent.far + DrawingPad;
}

// The table's texts, and its columns, each as wide as its widest text; a
// pair under one heading at least as wide as that heading.
void PageModel::measureTable(const TemplateGeometry& g, const std::vector<PositionRow>& rows) {
    TableHeading heading = tableHeading(g);
    headingRows_ = heading.pairs.empty() ? 1 : 2;
    const size_t columnCount = heading.columns.size();
    std::vector<std::vector<std::string>> columnTexts(columnCount);
    for (size_t c = 0; c < columnCount; ++c) {
        columnTexts[c].push_back(heading.columns[c]);
    }
    tableRows_.clear();
    for (const PositionRow& row : rows) {
        tableRows_.push_back(tableCells(row, g));
        for (size_t c = 0; c < columnCount; ++c) {
            columnTexts[c].push_back(tableRows_.back()[c]);
        }
    }
    tableColumns_.clear();
    for (const auto& column : columnTexts) {
        tableColumns_.push_back(widestText(column, BodySize) + ColumnGap);
    }
    for (size_t k = 0; k < heading.pairs.size(); ++k) {
        double& first = tableColumns_[1 + 2 * k];
        double& second = tableColumns_[2 + 2 * k];
        const double lacking =
            font_metrics::textWidth(heading.pairs[k], BodySize) + ColumnGap - (first + second);
        if (lacking > 0) {
            first += lacking / 2;
            second += lacking / 2;
        }
    }
    tableWidth_ = 0;
    for (const double w : tableColumns_) {
        tableWidth_ += w;
    }
    headingPairs_ = std::move(heading.pairs);
    headingColumns_ = std::move(heading.columns);
}

// The one fitted page's content: the drawing, the title block and the table
// beside it; and the header's line, which every sheet must hold.
void PageModel::measureFittedPage(const TemplateGeometry& g) {
    double titleWidth = 0;
    for (const std::string& line : g.titleLines) {
        titleWidth = std::max(titleWidth, font_metrics::textWidth(line, BodySize));
    }
    headerWidth_ = font_metrics::textWidth(title_, HeaderSize) + 5 +
                   font_metrics::textWidth("000 / 000", HeaderSize);
    titleBlockHeight_ = titleBlockHeight(g);
    const auto rowCount = static_cast<double>(tableRows_.size());
    const double besideWidth = std::max(tableWidth_, titleWidth);
    fittedWidth_ = std::max({drawingWidth_ + TableGap + besideWidth, rulerWidth(), headerWidth_});
    fittedHeight_ =
        std::max(drawingHeight_, titleBlockHeight_ + (rowCount + headingRows_) * RowHeight);
}

PageSheet PageModel::fittedSheet() const {
    return PageSheet{fittedWidth_ + 2 * PageMargin,
                     fittedHeight_ + HeaderHeight + FooterHeight + 2 * PageMargin};
}

void PageModel::layOutFittedPage() {
    contentWidth_ = fittedWidth_;
    contentHeight_ = fittedHeight_;
    sheet_ = fittedSheet();
    const double longest = std::max(sheet_.width, sheet_.height);
    if (longest > MaxFittedPageSide) {
        throw ETemplateError("The template is too large for one page: " +
                             fixedTextApart(longest, MaxFittedPageSide, 1) + " mm, at most " +
                             pageSideText(MaxFittedPageSide) + " mm");
    }
    contentLeft_ = PageMargin;
    contentTop_ = PageMargin + HeaderHeight;
    tileWidth_ = drawingWidth_;
    tileHeight_ = drawingHeight_;
    drawingOffset_ = 0;
    tableLeft_ = contentLeft_ + drawingWidth_ + TableGap;
    rows_ = columns_ = 1;
    ModelPage page;
    page.row = page.column = 0;
    page.tableRows = static_cast<int>(tableRows_.size());
    page.titleBlock = true;
    pages_.push_back(std::move(page));
}

// Nothing where the sheet's printable area cannot hold the ruler, a tile
// larger than the overlap, and the title block with some rows of the table.
std::optional<PageModel::Tiling> PageModel::tilingOn(const PageSheet& paper) const {
    Tiling t{};
    t.contentWidth =
        paper.width - std::max(PageMargin, paper.left) - std::max(PageMargin, paper.right);
    t.contentHeight = paper.height - std::max(PageMargin, paper.top) -
                      std::max(PageMargin, paper.bottom) - HeaderHeight - FooterHeight;
    const double minimumTile = 2 * TileOverlap;
    if (!(t.contentWidth >= std::max({rulerWidth(), tableWidth_, minimumTile, headerWidth_})) ||
        !(t.contentHeight >=
          std::max(minimumTile, titleBlockHeight_ + (headingRows_ + 2) * RowHeight))) {
        return std::nullopt;
    }
    t.columns = drawingWidth_ <= t.contentWidth
                    ? 1
                    : std::ceil((drawingWidth_ - TileOverlap) / (t.contentWidth - TileOverlap));
    t.tileRows = drawingHeight_ <= t.contentHeight
                     ? 1
                     : std::ceil((drawingHeight_ - TileOverlap) / (t.contentHeight - TileOverlap));
    // Less the heading's rows.
    t.firstRows = std::floor((t.contentHeight - titleBlockHeight_) / RowHeight) - headingRows_;
    t.laterRows = std::floor(t.contentHeight / RowHeight) - headingRows_;
    const auto rowCount = static_cast<double>(tableRows_.size());
    const double tablePages =
        rowCount <= t.firstRows ? 1 : 1 + std::ceil((rowCount - t.firstRows) / t.laterRows);
    t.pageCount = t.columns * t.tileRows + tablePages;
    return t;
}

// Advice that can help: a larger standard paper where one takes the
// template, else the one fitted page where a PDF can hold it.
void PageModel::refuseTooManyPages(const Tiling& tiling) const {
    if (tiling.pageCount <= MaxTemplatePages) {
        return;
    }
    const PageSheet largest = *paperSheet(PaperSize::A3);
    const std::optional<Tiling> onLargest = tilingOn(largest);
    const PageSheet fitted = fittedSheet();
    std::string advice;
    if (sheet_.width * sheet_.height < largest.width * largest.height && onLargest &&
        onLargest->pageCount <= MaxTemplatePages) {
        advice = "choose a larger paper";
    } else if (std::max(fitted.width, fitted.height) <= MaxFittedPageSide) {
        advice = "choose the paper fitted to the template (one page, for a plotter)";
    } else {
        advice = "no paper takes it: save it as SVG or DXF, or make the template smaller";
    }
    throw ETemplateError("The template would need " + fixedText(tiling.pageCount, 0) +
                         " pages, more than " + std::to_string(MaxTemplatePages) + "; " + advice);
}

// The drawing's tiles row by row down the board, then the table's pages.
void PageModel::layOutTiles(const Tiling& tiling) {
    contentLeft_ = std::max(PageMargin, sheet_.left);
    contentTop_ = std::max(PageMargin, sheet_.top) + HeaderHeight;
    contentWidth_ = tiling.contentWidth;
    contentHeight_ = tiling.contentHeight;
    tileWidth_ = contentWidth_;
    tileHeight_ = contentHeight_;
    columns_ = static_cast<int>(tiling.columns);
    rows_ = static_cast<int>(tiling.tileRows);
    drawingOffset_ = columns_ == 1 ? (tileWidth_ - drawingWidth_) / 2 : 0;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            ModelPage page;
            page.row = r;
            page.column = c;
            pages_.push_back(std::move(page));
        }
    }
    const int total = static_cast<int>(tableRows_.size());
    for (int first = 0; first < total;) {
        const bool title = first == 0;
        const int count =
            std::min(total - first, static_cast<int>(title ? tiling.firstRows : tiling.laterRows));
        ModelPage page;
        page.firstTableRow = first;
        page.tableRows = count;
        page.titleBlock = title;
        pages_.push_back(std::move(page));
        first += count;
    }
    tableLeft_ = contentLeft_;
}

PagePoint PageModel::drawingOrigin(const ModelPage& page) const {
    return {contentLeft_ + drawingOffset_ - page.column * (tileWidth_ - TileOverlap),
            contentTop_ - page.row * (tileHeight_ - TileOverlap)};
}

PagePoint PageModel::onPaper(const ModelPage& page, Point point) const {
    const PagePoint origin = drawingOrigin(page);
    return {origin.x + boardCentre_ + point.y, origin.y + alongOrigin_ + point.x};
}

std::optional<PagePoint> PageModel::paperPoint(int index, Point point) const {
    const ModelPage& page = this->page(index);
    if (page.row < 0) {
        return std::nullopt;
    }
    const PagePoint onPaper = this->onPaper(page, point);
    const PageRect& area = page.drawingArea;
    if (onPaper.x < area.left || onPaper.x > area.left + area.width || onPaper.y < area.top ||
        onPaper.y > area.top + area.height) {
        return std::nullopt;
    }
    return onPaper;
}

void PageModel::place(const TemplateGeometry& g, int index) {
    ModelPage& page = pages_[static_cast<size_t>(index)];
    PageItems p(page.items);
    placeHeader(p, index);
    if (page.row >= 0) {
        page.drawingArea = {contentLeft_, contentTop_, tileWidth_, tileHeight_};
        placeBoard(p, g, page);
        placeFrets(p, g, page);
        placeSeams(p, page);
    }
    if (page.titleBlock || page.tableRows > 0) {
        placeTable(p, g, page);
    }
    placeRuler(p);
}

// What the pages are, and this one's place among them.
void PageModel::placeHeader(PageItems& p, int index) const {
    const double headerY = contentTop_ - HeaderHeight + HeaderSize / 2 + 0.5;
    p.write(title_, contentLeft_, headerY, HeaderSize);
    p.write(std::to_string(index + 1) + " / " + std::to_string(pageCount()),
            contentLeft_ + contentWidth_, headerY, HeaderSize, TextAlign::Right);
}

// The centre line, the outline, the strings, the nut and the saddle.
void PageModel::placeBoard(PageItems& p, const TemplateGeometry& g, const ModelPage& page) const {
    p.part(PagePart::Drawing);
    const auto drawLine = [&](const Line& l) {
        const PagePoint a = onPaper(page, l.from);
        const PagePoint b = onPaper(page, l.to);
        p.line(a.x, a.y, b.x, b.y);
    };
    p.pen(0.1, PageStroke::DashDot, 96);
    drawLine(g.centre);
    p.pen(0.25);
    std::vector<PagePoint> outline;
    for (const Point& corner : g.outline) {
        outline.push_back(onPaper(page, corner));
    }
    p.polygon(std::move(outline));
    // The strings: thin and grey, apart from the frets across them.
    p.pen(StringPen, PageStroke::Solid, StringGrey);
    for (const Line& string : g.strings) {
        drawLine(string);
    }
    p.pen(0.3);
    drawLine(g.nut);
    drawLine(g.saddle);
}

// Each fret, its line or its slot, with its labels; then the saddle's.
void PageModel::placeFrets(PageItems& p, const TemplateGeometry& g, const ModelPage& page) const {
    const PageRect& area = page.drawingArea;
    const PagePoint origin = drawingOrigin(page);
    // A label is written only on a page that shows it whole: the page next to
    // it along the board does. A fanned board's two labels of one fret stand
    // at different places along it, each on its own page.
    const auto whole = [&](double y) {
        return y - labelSize_ / 2 >= area.top && y + labelSize_ / 2 <= area.top + area.height;
    };
    const double trebleRight = origin.x + labelColumns_ * trebleColumn_;
    const double bassLeft = origin.x + boardCentre_ + halfWidth_ + PageLabelGap;
    for (const FretMark& fret : g.frets) {
        if (fret.slot) {
            p.pen(0.1);
            std::vector<PagePoint> slot;
            for (const Point& corner : *fret.slot) {
                slot.push_back(onPaper(page, corner));
            }
            p.polygon(std::move(slot));
        } else {
            p.pen(0.2);
            const PagePoint a = onPaper(page, fret.line.from);
            const PagePoint b = onPaper(page, fret.line.to);
            p.line(a.x, a.y, b.x, b.y);
        }
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const int column = fret.labelPlace == LabelPlace::Staggered ? 1 : 0;
        if (const double y = onPaper(page, fret.line.from).y; whole(y)) {
            p.write(fret.trebleSideText, trebleRight - column * trebleColumn_ - 0.5, y, labelSize_,
                    TextAlign::Right);
        }
        if (const double y = onPaper(page, fret.line.to).y; whole(y)) {
            p.write(fret.positionText, bassLeft + column * bassColumn_, y, labelSize_);
        }
    }
    if (const double y = onPaper(page, g.saddle.to).y; whole(y)) {
        p.write(saddleText(g), bassLeft, y, labelSize_);
    }
}

// Registration marks on every seam with a neighbouring page: the same place
// of the drawing on both pages, to lay one over the other.
void PageModel::placeSeams(PageItems& p, const ModelPage& page) const {
    const PageRect& area = page.drawingArea;
    p.part(PagePart::Marks);
    p.pen(0.15);
    const auto mark = [&](double x, double y) {
        p.circle(x, y, 3);
        p.line(x - 4, y, x + 4, y);
        p.line(x, y - 4, x, y + 4);
    };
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
    p.pen(0.1, PageStroke::Dash, 128);
    for (const double y : rowSeams) {
        p.line(area.left, y, area.left + area.width, y);
    }
    for (const double x : columnSeams) {
        p.line(x, area.top, x, area.top + area.height);
    }
}

// The title block and the table's rows on this page.
void PageModel::placeTable(PageItems& p, const TemplateGeometry& g, const ModelPage& page) const {
    p.part(PagePart::Table);
    double y = contentTop_;
    if (page.titleBlock) {
        for (const std::string& line : g.titleLines) {
            p.write(line, tableLeft_, y + TitleLineHeight / 2, BodySize);
            y += TitleLineHeight;
        }
        y += 2;
    }
    const auto writeRow = [&](const std::vector<std::string>& cells, double rowY) {
        double x = tableLeft_;
        for (size_t c = 0; c < cells.size(); ++c) {
            x += tableColumns_[c];
            p.write(cells[c], x - ColumnGap, rowY + RowHeight / 2, BodySize, TextAlign::Right);
        }
    };
    if (!headingPairs_.empty()) {
        // Each pair's heading centred over its two columns' texts, with a
        // rule under it as long.
        double left = tableLeft_ + tableColumns_[0];
        p.pen(0.1);
        for (size_t k = 0; k < headingPairs_.size(); ++k) {
            const double right =
                left + tableColumns_[1 + 2 * k] + tableColumns_[2 + 2 * k] - ColumnGap;
            p.write(headingPairs_[k], (left + right) / 2, y + RowHeight / 2, BodySize,
                    TextAlign::Centre);
            p.line(left, y + RowHeight - 0.4, right, y + RowHeight - 0.4);
            left = right + ColumnGap;
        }
        y += RowHeight;
    }
    writeRow(headingColumns_, y);
    y += RowHeight;
    p.pen(0.15);
    p.line(tableLeft_, y - 0.4, tableLeft_ + tableWidth_ - ColumnGap / 2, y - 0.4);
    for (int r = page.firstTableRow; r < page.firstTableRow + page.tableRows; ++r) {
        writeRow(tableRows_[static_cast<size_t>(r)], y);
        y += RowHeight;
    }
}

// The calibration ruler: the words, a 100 mm bar with millimetre ticks and a
// 4 in bar with 1/16 in ticks, each bar solid from its 0 to its end.
void PageModel::placeRuler(PageItems& p) const {
    p.part(PagePart::Ruler);
    const double x0 = contentLeft_ + RulerIndent;
    const double footer = sheet_.height - std::max(PageMargin, sheet_.bottom) - FooterHeight;
    p.write(RulerWords, contentLeft_, footer + 4, BodySize);
    const auto ruler = [&](double barTop, double length, int ticks, const auto& tickLength,
                           const auto& label, const char* unit) {
        p.fill(x0, barTop, length, BarHeight);
        p.pen(0.12);
        for (int t = 0; t <= ticks; ++t) {
            const double x = x0 + length * t / ticks;
            p.line(x, barTop, x, barTop - tickLength(t));
            std::string name = label(t);
            if (!name.empty()) {
                p.write(std::move(name), x, barTop - 3.5 - 0.3 - RulerLabelSize / 2, RulerLabelSize,
                        TextAlign::Centre);
            }
        }
        p.write(unit, x0 + length + 2, barTop + BarHeight / 2, RulerLabelSize);
    };
    ruler(
        footer + 13, 100.0, 100, [](int t) { return t % 10 == 0  ? 3.5
                                                    : t % 5 == 0 ? 2.5
                                                                 : 1.5; },
        [](int t) { return t % 10 == 0 ? std::to_string(t) : std::string(); }, "мм");
    const int sixteenths = static_cast<int>(RulerInches) * 16;
    ruler(
        footer + 24, RulerInches * MillimetresPerInch, sixteenths,
        [](int t) {
            return t % 16 == 0 ? 3.5 : t % 8 == 0 ? 3.0 : t % 4 == 0 ? 2.4 : t % 2 == 0 ? 1.8 : 1.2;
        },
        [](int t) { return t % 16 == 0 ? std::to_string(t / 16) : std::string(); }, "in");
}

}  // namespace grifograf
