#pragma once
// The printed template's pages: the drawing at exactly 1:1, tiled over as few
// portrait sheets as it needs, then the table of positions. One layout and one
// painter serve both the saved PDF and a printer.
//
//   TemplateGeometry + PageSheet (the paper and its printable area, mm)
//     ──TemplatePages──► the pages: the drawing's tiles, row by row down the
//                        board (10 mm of overlap, registration marks on every
//                        seam), then the title block and the table
//     ──paint(painter, i)──► page i on any QPainter, at its device's resolution
//
// Every page carries its place ("2 / 3") and the calibration ruler: a 100 mm
// bar with millimetre ticks and a 4 in bar with 1/16 in ticks. The board runs
// down the page with the nut at the top, as in the window's picture.

#include <QPageSize>
#include <QPointF>
#include <optional>
#include <vector>

#include "template_geometry.h"

class QPainter;

namespace grifograf {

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

// The standard sheet of a paper size; `Fit` has no size of its own.
std::optional<PageSheet> paperSheet(PaperSize paper);

// The page size a PDF or a printer is given for the template's paper: Qt's
// standard size (which readers then name), or for `Fit` exactly the fitted sheet.
QPageSize templatePageSize(const TemplateGeometry& geometry);
// The same where the pages are laid out already: `sheet` is theirs.
QPageSize templatePageSize(PaperSize paper, const PageSheet& sheet);

// Neighbouring tiles share this much of the drawing, mm.
constexpr double TileOverlap = 10.0;
// Nothing is printed nearer the paper's edge than this, mm, whatever the device allows.
constexpr double PageMargin = 10.0;
// No template is printed on more pages than this.
constexpr int MaxTemplatePages = 200;
// The longest side of a fitted page: PDF's largest page, 14400 points, mm.
constexpr double MaxFittedPageSide = 14400.0 / 72 * MillimetresPerInch;

class TemplatePages {
public:
    // Lays the pages out on `sheet`. Raises ETemplateError when the sheet's
    // printable area cannot hold the ruler and a tile, or the template would
    // need more than MaxTemplatePages pages.
    TemplatePages(const TemplateGeometry& geometry, const PageSheet& sheet);

    // One page as large as the drawing, the table beside it and the ruler,
    // plus margins. Raises ETemplateError when a side would be longer than
    // MaxFittedPageSide.
    static TemplatePages fitted(const TemplateGeometry& geometry);

    // The sheet `paper` names (a fitted page for `Fit`).
    static TemplatePages forPaper(const TemplateGeometry& geometry, PaperSize paper);

    const PageSheet& sheet() const { return sheet_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // Where the geometry's point (x along the board, y across) lies on page
    // `index`'s paper, mm from its top-left corner; nothing when the page does
    // not show it.
    std::optional<QPointF> paperPoint(int index, Point point) const;

    // The part of page `index`'s paper that shows the drawing, mm; empty for a
    // page of the table alone.
    struct Rect {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
    };
    Rect drawingArea(int index) const;

    // Paints page `index` (from 0). The painter's device has its origin at
    // `deviceOrigin` on the paper, mm (the paper's corner for a PDF, the
    // printable area's corner for a printer that is not in full-page mode); its
    // logical resolution turns millimetres into its units.
    void paint(QPainter& painter, int index, QPointF deviceOrigin = {}) const;

private:
    struct Page {
        int row = -1;  // the tile's row and column; -1 on a page of the table
        int column = -1;
        int firstTableRow = 0;  // the table's rows on this page
        int tableRows = 0;
        bool titleBlock = false;
    };
    TemplatePages(const TemplateGeometry& geometry, const PageSheet& sheet, bool fit);
    void layOut(bool fit);
    QPointF drawingOrigin(const Page& page) const;  // the drawing's (0, 0) on the paper

    TemplateGeometry geometry_;
    PageSheet sheet_;
    // The printable rectangle the page content keeps to, mm.
    double contentLeft_ = 0, contentTop_ = 0, contentWidth_ = 0, contentHeight_ = 0;
    // The drawing's window on each page and the whole drawing, mm.
    double tileWidth_ = 0, tileHeight_ = 0, tileTop_ = 0;
    double drawingWidth_ = 0, drawingHeight_ = 0;
    double drawingOffset_ = 0;  // the drawing's shift into a tile wider than it
    int rows_ = 0, columns_ = 0;
    std::vector<Page> pages_;
    // The drawing's own measures, mm, in the drawing's frame (origin top-left).
    double labelSize_ = 0;     // the fret labels' text height
    double numberColumn_ = 0;  // width of one column of fret numbers
    double positionColumn_ = 0;
    int labelColumns_ = 1;    // 2 where labels would touch and are staggered
    double boardCentre_ = 0;  // x of the centre line
    double nutY_ = 0;         // y of the nut
    // The table, beside the drawing on a fitted page, mm.
    double tableLeft_ = 0;
    std::vector<double> tableColumns_;
};

}  // namespace grifograf
