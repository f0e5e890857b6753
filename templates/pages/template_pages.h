#pragma once
// The printed template's pages painted by Qt, for the saved PDF and a
// printer: the page model (page_model.h) walked onto any QPainter, at its
// device's resolution. The only part of the template that needs Qt.
//
//   TemplateGeometry + PageSheet ──TemplatePages──► PageModel (laid out once)
//     ──paint(painter, i)──► page i on the painter's device

#include <QPageSize>
#include <QPointF>
#include <optional>

#include "page_model.h"
#include "template_geometry.h"

class QPainter;

namespace grifograf {

// The page size a PDF or a printer is given for the template's paper: Qt's
// standard size (which readers then name), or for `Fit` exactly the fitted sheet.
QPageSize templatePageSize(const TemplateGeometry& geometry);
// The same where the pages are laid out already: `sheet` is theirs.
QPageSize templatePageSize(PaperSize paper, const PageSheet& sheet);

class TemplatePages {
public:
    // Lays the pages out on `sheet` (PageModel). Raises ETemplateError when
    // there is no font with Cyrillic letters to paint them with, and as
    // PageModel does.
    TemplatePages(const TemplateGeometry& geometry, const PageSheet& sheet);

    // One page as large as the drawing, the table beside it and the ruler,
    // plus margins (PageModel::fitted).
    static TemplatePages fitted(const TemplateGeometry& geometry);

    // The sheet `paper` names (a fitted page for `Fit`).
    static TemplatePages forPaper(const TemplateGeometry& geometry, PaperSize paper);

    const PageModel& model() const { return model_; }
    const PageSheet& sheet() const { return model_.sheet(); }
    int pageCount() const { return model_.pageCount(); }

    // Where the geometry's point (x along the board, y across) lies on page
    // `index`'s paper, mm from its top-left corner; nothing when the page does
    // not show it.
    std::optional<QPointF> paperPoint(int index, Point point) const;

    // The part of page `index`'s paper that shows the drawing, mm; empty for a
    // page of the table alone.
    using Rect = PageRect;
    Rect drawingArea(int index) const { return model_.page(index).drawingArea; }

    // Paints page `index` (from 0). The painter's device has its origin at
    // `deviceOrigin` on the paper, mm (the paper's corner for a PDF, the
    // printable area's corner for a printer that is not in full-page mode); its
    // logical resolution turns millimetres into its units.
    void paint(QPainter& painter, int index, QPointF deviceOrigin = {}) const;

private:
    explicit TemplatePages(PageModel model) : model_(std::move(model)) {}

    PageModel model_;
};

}  // namespace grifograf
