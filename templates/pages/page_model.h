#pragma once
// The printed template's pages as a model: the drawing at exactly 1:1, tiled
// over as few portrait sheets as it needs, then the table of positions; every
// line, mark, ruler tick, label and table cell of every page placed in mm on
// the paper, each text with its size. Built once, then walked by a painter:
// the Qt painter for the PDF and the printer (template_pages.h), the SVG
// painter for one SVG document per page (templateSvgPages). Standard C++
// only; the texts are placed by the metrics of the pages' font (font_metrics.h).
//
//   TemplateGeometry + PageSheet (the paper and its printable area, mm)
//     ──PageModel──► pages: the drawing's tiles, row by row down the board
//                    (10 mm of overlap, registration marks on every seam),
//                    then the title block and the table
//
// Every page carries its place ("2 / 3") and the calibration ruler: a 100 mm
// bar with millimetre ticks and a 4 in bar with 1/16 in ticks. The board runs
// down the page with the nut at the top, as in the window's picture: the
// treble side (the first string's) on the left with the fret numbers, the
// bass side on the right with the distances. A fanned board's frets slant:
// each label stands at its own end of the fret, and the table gives both
// sides' distances.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "template_geometry.h"

namespace grifograf {

class PageItems;

// A portrait sheet of paper, mm, and what of it a device cannot print on.
struct PageSheet {
    double width = 0;
    double height = 0;
    // Unprintable strips along each edge, mm (none for a PDF).
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The standard sheet of a paper size (Papers); `Fit` has no size of its own.
std::optional<PageSheet> paperSheet(PaperSize paper);

// Neighbouring tiles share this much of the drawing, mm.
constexpr double TileOverlap = 10.0;
// Nothing is printed nearer the paper's edge than this, mm, whatever the device allows.
constexpr double PageMargin = 10.0;
// No template is printed on more pages than this.
constexpr int MaxTemplatePages = 200;
// The longest side of a fitted page: PDF's largest page, 14400 points, mm.
constexpr double MaxFittedPageSide = 14400.0 / 72 * MillimetresPerInch;

// A place on the paper, mm from its top-left corner.
struct PagePoint {
    double x = 0;
    double y = 0;
};

struct PageRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

enum class PageStroke { Solid, DashDot, Dash };

// A line's pen: its width, mm, its dashes (in pen widths, as Qt's pens have
// them: a dash of 4 and a gap of 2, a dot of 1), its grey (0 black).
struct PagePen {
    double width = 0;
    PageStroke stroke = PageStroke::Solid;
    int grey = 0;
};

struct PageLine {
    PagePoint from;
    PagePoint to;
    PagePen pen;
};

// Closed and not filled.
struct PagePolygon {
    std::vector<PagePoint> points;
    PagePen pen;
};

struct PageCircle {
    PagePoint centre;
    double radius = 0;
    PagePen pen;
};

// Filled black.
struct PageBar {
    PageRect rect;
};

enum class TextAlign { Left, Centre, Right };

// A text in the pages' font (black), `size` mm high (its em).
struct PageText {
    std::string text;  // UTF-8
    double size = 0;
    TextAlign align = TextAlign::Left;
    double anchor = 0;    // x of its left end, middle or right end, by `align`
    double left = 0;      // x of its left end, by the font's advances
    double width = 0;     // its advance, mm
    double baseline = 0;  // y
};

// What a page's items belong to; the drawing's are clipped to its area.
enum class PagePart { Header, Drawing, Marks, Table, Ruler };

struct PageItem {
    PagePart part = PagePart::Header;
    std::variant<PageLine, PagePolygon, PageCircle, PageBar, PageText> shape;
};

struct ModelPage {
    int row = -1;  // the tile's row and column; -1 on a page of the table
    int column = -1;
    int firstTableRow = 0;  // the table's rows on this page
    int tableRows = 0;
    bool titleBlock = false;
    PageRect drawingArea;         // empty for a page of the table alone
    std::vector<PageItem> items;  // in the order they are painted
};

class PageModel {
public:
    // Lays the pages out on `sheet`. Raises ETemplateError when the sheet's
    // printable area cannot hold the ruler and a tile, or the template would
    // need more than MaxTemplatePages pages.
    PageModel(const TemplateGeometry& geometry, const PageSheet& sheet);

    // One page as large as the drawing, the table beside it and the ruler,
    // plus margins. Raises ETemplateError when a side would be longer than
    // MaxFittedPageSide.
    static PageModel fitted(const TemplateGeometry& geometry);

    // The sheet `paper` names (a fitted page for `Fit`).
    static PageModel forPaper(const TemplateGeometry& geometry, PaperSize paper);

    const PageSheet& sheet() const { return sheet_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const ModelPage& page(int index) const { return pages_.at(static_cast<size_t>(index)); }
    const std::vector<ModelPage>& pages() const { return pages_; }
    // The pages' title: the title block's first line.
    const std::string& title() const { return title_; }

    // Where the geometry's point (x along the board, y across) lies on page
    // `index`'s paper; nothing when the page does not show it.
    std::optional<PagePoint> paperPoint(int index, Point point) const;

private:
    // How a sheet takes the tiles and the table: its content's measures and
    // the count of each kind of page.
    struct Tiling {
        double contentWidth, contentHeight, columns, tileRows, firstRows, laterRows, pageCount;
    };

    PageModel(const TemplateGeometry& geometry, const PageSheet& sheet, bool fit);
    // The steps of laying the pages out, in their order.
    void layOut(const TemplateGeometry& geometry, bool fit);
    void measureDrawing(const TemplateGeometry& geometry, const std::vector<PositionRow>& rows);
    void measureTable(const TemplateGeometry& geometry, const std::vector<PositionRow>& rows);
    void measureFittedPage(const TemplateGeometry& geometry);
    PageSheet fittedSheet() const;
    void layOutFittedPage();
    std::optional<Tiling> tilingOn(const PageSheet& paper) const;
    void refuseTooManyPages(const Tiling& tiling) const;
    void layOutTiles(const Tiling& tiling);
    // The steps of placing one page's items, in the order they are painted.
    void place(const TemplateGeometry& geometry, int index);
    void placeHeader(PageItems& items, int index) const;
    void placeBoard(PageItems& items, const TemplateGeometry& geometry,
                    const ModelPage& page) const;
    void placeFrets(PageItems& items, const TemplateGeometry& geometry,
                    const ModelPage& page) const;
    void placeSeams(PageItems& items, const ModelPage& page) const;
    void placeTable(PageItems& items, const TemplateGeometry& geometry,
                    const ModelPage& page) const;
    void placeRuler(PageItems& items) const;

    PagePoint drawingOrigin(const ModelPage& page) const;  // the drawing's (0, 0) on the paper
    // A point of the geometry on the page's paper: x runs down the page from
    // the nut, y across it.
    PagePoint onPaper(const ModelPage& page, Point point) const;

    PageSheet sheet_;
    std::string title_;
    // The printable rectangle the page content keeps to, mm.
    double contentLeft_ = 0, contentTop_ = 0, contentWidth_ = 0, contentHeight_ = 0;
    // The drawing's window on each page and the whole drawing, mm.
    double tileWidth_ = 0, tileHeight_ = 0;
    double drawingWidth_ = 0, drawingHeight_ = 0;
    double drawingOffset_ = 0;  // the drawing's shift into a tile wider than it
    int rows_ = 0, columns_ = 0;
    std::vector<ModelPage> pages_;
    // The drawing's own measures, mm, in the drawing's frame (origin top-left).
    double labelSize_ = 0;     // the fret labels' text height
    double trebleColumn_ = 0;  // width of one column of the treble side's labels
    double bassColumn_ = 0;    // and of the bass side's
    int labelColumns_ = 1;     // 2 where labels would touch and are staggered
    double boardCentre_ = 0;   // x of the centre line
    double halfWidth_ = 0;     // the farthest any line of the board lies from it
    double alongOrigin_ = 0;   // y of the geometry's x = 0 (the nut on a square board)
    // The table, beside the drawing on a fitted page, mm: its columns and the
    // rows of its heading (two on a fanned board: each distance over a pair
    // of columns, the first string's and the last's), the texts of its
    // heading and of its rows, made once for every page.
    double tableLeft_ = 0;
    std::vector<double> tableColumns_;
    double tableWidth_ = 0;
    int headingRows_ = 1;
    std::vector<std::string> headingPairs_;    // over columns 1 and 2, 3 and 4, 5 and 6
    std::vector<std::string> headingColumns_;  // the last row's, one per column
    std::vector<std::vector<std::string>> tableRows_;
    // What the sheet holds besides the drawing, mm: the header's line, and
    // the content of the one fitted page.
    double headerWidth_ = 0;
    double titleBlockHeight_ = 0;
    double fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace grifograf
