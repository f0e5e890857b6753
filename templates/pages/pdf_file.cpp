#include "pdf_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "save_file.h"
#include "template_pages.h"

namespace grifograf {

namespace {

// The PDF's own resolution: coordinates are kept to 1/1200 in.
constexpr int PdfResolution = 1200;

}  // namespace

std::string templatePdf(const TemplateGeometry& geometry) {
    return templatePdf(geometry, TemplatePages::forPaper(geometry, geometry.settings.paper));
}

std::string templatePdf(const TemplateGeometry& geometry, const TemplatePages& pages) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Grifograf"));
        writer.setTitle(QString::fromStdString(geometry.titleLines.front()));
        // No margins of the writer's own: the page painter keeps its margins
        // and paints in the paper's coordinates.
        writer.setPageLayout(QPageLayout(templatePageSize(geometry.settings.paper, pages.sheet()),
                                         QPageLayout::Portrait, QMarginsF(),
                                         QPageLayout::Millimeter));
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(&writer)) {
            throw Exception("The PDF template could not be drawn");
        }
        try {
            for (int i = 0; i < pages.pageCount(); ++i) {
                if (i > 0) {
                    writer.newPage();
                }
                pages.paint(*painter, i);
            }
            painter->end();
        } catch (...) {
            // Memory ran out while the pages were written: a painter left
            // active would try to end them again in its destructor, where a
            // second failure ends the program. One whose end fails is let go.
            bool ended = false;
            try {
                ended = painter->end();
            } catch (...) {
            }
            if (!ended) {
                [[maybe_unused]] QPainter* abandoned = painter.release();
            }
            throw;
        }
    }
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templatePdf(geometry));
}

void saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry,
                     const TemplatePages& pages) {
    saveFileReplacing(fileName, templatePdf(geometry, pages));
}

}  // namespace grifograf
