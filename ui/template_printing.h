#pragma once
// Printing the template straight from the window: Qt's print preview and
// print dialog over the very pages of the PDF template, painted by the same
// page painter (TemplatePages) on a QPrinter at 100 %.
//
//   TemplateGeometry ──prepareTemplatePrinter──► QPrinter: the settings' paper,
//                                                portrait, full-page mode off
//     ──TemplatePrintDialogs::preview──► paintTemplate for each paper chosen in it
//     ──TemplatePrintDialogs::choosePrinter──► paintTemplate ──► the printer
//
// The pages are tiled for the printer's own paper and printable area, so no
// part of the drawing falls where the printer cannot print, and nothing is
// ever scaled to fit: one millimetre of the template is one millimetre at the
// printer's resolution.

#include <functional>
#include <string>

#include "template_geometry.h"
#include "template_pages.h"

class QPrinter;
class QWidget;

namespace grifograf {

// The two dialogs printing shows, behind an interface so that tests can
// answer them without a person.
class TemplatePrintDialogs {
public:
    virtual ~TemplatePrintDialogs() = default;
    // Shows the preview of `printer`'s pages until it is closed. The dialog
    // calls `paint` whenever it draws the pages, on the printer as it is set
    // up then (another paper re-tiles them), and to print from the preview.
    virtual void preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;
    // Lets the user choose and set up the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
};

// Qt's QPrintPreviewDialog and QPrintDialog, owned by `owner`.
class QtTemplatePrintDialogs : public TemplatePrintDialogs {
public:
    explicit QtTemplatePrintDialogs(QWidget* owner) : owner_(owner) {}
    void preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    bool choosePrinter(QPrinter& printer) override;

private:
    QWidget* owner_;
};

// Sets `printer` up for the template: the settings' paper (a page of the
// fitted size for `fit`), portrait, full-page mode off, the printer's
// smallest margins.
void prepareTemplatePrinter(QPrinter& printer, const TemplateGeometry& geometry);

// The printer's paper and the strips of it the printer cannot print on, mm.
PageSheet printerSheet(const QPrinter& printer);

// The template's pages for the printer as it is set up: the PDF's own pages
// on the same paper (the fitted page included), tiled within the printable
// area. Raises ETemplateError where that area cannot hold the ruler and a tile.
TemplatePages printerPages(const QPrinter& printer, const TemplateGeometry& geometry);

// Prints every page on `printer`. Raises ETemplateError as printerPages does,
// before anything is printed, and EFCreateError where the printer cannot be
// opened. Printed to a PDF file, the file is saved as every file of the
// program is: replaced only when complete, with "Cannot create file %s" and
// "Stream write error" for what fails.
void paintTemplate(QPrinter& printer, const TemplateGeometry& geometry);

// One page on `printer` that says `message` (as the error box words it).
void paintRefusal(QPrinter& printer, const std::string& message);

// The window's two commands. A paper chosen in the preview that cannot take
// the template shows, in the preview and at once, one page saying why; a
// paper that fits shows the pages again. A failure printing from the preview
// ends the command once the preview is closed; a later print that succeeds
// forgets it.
void previewTemplate(const TemplateGeometry& geometry, TemplatePrintDialogs& dialogs);
void printTemplate(const TemplateGeometry& geometry, TemplatePrintDialogs& dialogs);

}  // namespace grifograf
