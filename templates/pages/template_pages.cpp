/*
 * Paints the page model's items onto any QPainter in its device's units. TemplatePages builds its
 * PageModel only after requireFont has found a GUI application and a Cyrillic font. paint walks
 * one page's items through PagePainter, which turns mm on the paper into device units by the
 * device's logical resolution and an origin. Clipping is switched to the drawing area around the
 * Drawing and Marks items. templateFontFamily picks the font once per process, and PagePainter
 * makes one QFont per pixel size. templatePageSize gives a standard paper Qt's named size by fuzzy
 * match and gives the fitted sheet its exact size.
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
#include <type_traits>
#include <variant>

#include "font_metrics.h"

namespace grifograf {

namespace {

// The font: a face with Cyrillic loaded from its file where the system has one
// of them, so that the pages do not change with the machine's font set-up;
// else a face the font database says writes Cyrillic; else none (a platform
// without fonts would print boxes).
const QString& templateFontFamily() {
    // The lambda runs on the first call only, and the static keeps its result for the process, an
    // empty name included when no font was found.
    static const QString family = []() -> QString {
        for (const char* file :
             {font_metrics::File,
              "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
              "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
            if (!QFile::exists(QString::fromLatin1(file))) {
                continue;
            }
            // A file Qt cannot load gives id -1 and an empty family list, so the loop moves on to
            // the next file.
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                return families.front();
            }
        }
        // With no file loaded, the installed families that write Cyrillic are searched for the
        // preferred names first, then the first of them is taken.
        const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
        for (const QString& name :
             {QString::fromUtf8(font_metrics::Family), QStringLiteral("Liberation Sans")}) {
            if (cyrillic.contains(name)) {
                return name;
            }
        }
        return cyrillic.isEmpty() ? QString() : cyrillic.front();
    }();
    return family;
}

QFont templateFont(int pixelSize) {
    QFont font(templateFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Pixel sizes below 1 are raised to 1, since Qt does not take a pixel size of zero.
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

QString qtText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Millimetres on the paper to a device's units.
class PagePainter {
public:
    // The scales are device units per mm, e.g. a 1200 dpi PDF writer gives 1200 / 25.4 ≈ 47.24.
    PagePainter(QPainter& painter, QPointF deviceOrigin)
        : p_(painter),
          origin_(deviceOrigin),
          xScale_(painter.device()->logicalDpiX() / MillimetresPerInch),
          yScale_(painter.device()->logicalDpiY() / MillimetresPerInch) {}

    // The origin is subtracted before scaling: with the device starting 5 mm into the paper, paper
    // x 15 lands at device 10 mm.
    QPointF at(double x, double y) const {
        return {(x - origin_.x()) * xScale_, (y - origin_.y()) * yScale_};
    }
    QRectF rect(double x, double y, double w, double h) const {
        return {at(x, y), at(x + w, y + h)};
    }

    void pen(const PagePen& pen) {
        const Qt::PenStyle style = pen.stroke == PageStroke::DashDot ? Qt::DashDotLine
                                   : pen.stroke == PageStroke::Dash  ? Qt::DashLine
                                                                     : Qt::SolidLine;
        // Width is scaled by the vertical resolution; flat caps end lines exactly at their points.
        // The brush is cleared so polygons and circles stay unfilled.
        p_.setPen(QPen(QColor(pen.grey, pen.grey, pen.grey), pen.width * yScale_, style,
                       Qt::FlatCap, Qt::MiterJoin));
        p_.setBrush(Qt::NoBrush);
    }
    void line(double x1, double y1, double x2, double y2) {
        p_.drawLine(QLineF(at(x1, y1), at(x2, y2)));
    }
    void fill(double x, double y, double w, double h) { p_.fillRect(rect(x, y, w, h), Qt::black); }
    void polygon(const std::vector<PagePoint>& points) {
        QPolygonF polygon;
        for (const PagePoint& point : points) {
            polygon << at(point.x, point.y);
        }
        p_.drawPolygon(polygon);
    }
    void circle(double x, double y, double r) {
        // Each radius is scaled on its own axis, so a circle stays round in mm on a device whose
        // resolutions differ.
        p_.drawEllipse(at(x, y), r * xScale_, r * yScale_);
    }

    // A text of the model, at its left end and baseline, in the device's
    // font of its size.
    void write(const PageText& t) {
        // The em in mm becomes a rounded pixel size, e.g. 3 mm at 1200 dpi gives lround(141.7) =
        // 142.
        const Font& font = font_(static_cast<int>(std::lround(t.size * yScale_)));
        // The font is set only when it changes; comparing addresses works because each Font keeps
        // one address inside its unique_ptr.
        if (current_ != &font) {
            p_.setFont(font.font);
            current_ = &font;
        }
        // Text takes a black pen of its own, since the item before may have left a grey or dashed
        // one.
        p_.setPen(Qt::black);
        // The model has already placed the left end by the font's advances, so no alignment is
        // redone here; this form of drawText puts the baseline at y.
        p_.drawText(at(t.left, t.baseline), qtText(t.text));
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
            // The size is clamped as templateFont clamps it, so a request below 1 finds the font
            // already made for size 1.
            if (font->font.pixelSize() == std::max(1, pixelSize)) {
                return *font;
            }
        }
        const QFont font = templateFont(pixelSize);
        // Each Font sits behind a unique_ptr so references handed out earlier stay valid when the
        // vector grows.
        fonts_.push_back(std::make_unique<Font>(Font{font, QFontMetricsF(font, p_.device())}));
        return *fonts_.back();
    }

    QPainter& p_;
    QPointF origin_;
    double xScale_;
    double yScale_;
    std::vector<std::unique_ptr<Font>> fonts_;
    const Font* current_ = nullptr;
};

}  // namespace

QPageSize templatePageSize(PaperSize paper, const PageSheet& sheet) {
    // A standard sheet as Qt's own size of that name, which readers then name.
    if (const auto standard = paperSheet(paper)) {
        // Fuzzy matching lets Qt take its own named size for the standard sheet; other sheets keep
        // their exact size.
        return QPageSize(QSizeF(standard->width, standard->height), QPageSize::Millimeter,
                         QString(), QPageSize::FuzzyMatch);
    }
    return QPageSize(QSizeF(sheet.width, sheet.height), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

QPageSize templatePageSize(const TemplateGeometry& geometry) {
    const PaperSize paper = geometry.settings.paper;
    // Only the fitted page needs the layout to know its size.
    return templatePageSize(
        paper, paper == PaperSize::Fit ? TemplatePages::fitted(geometry).sheet() : PageSheet{});
}

namespace {

// The pages are painted with the template's font: none, none to paint.
void requireFont() {
    // The cast fails without a QGuiApplication, which Qt's fonts need; the || puts this test
    // first, so the font database is not queried without one.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        templateFontFamily().isEmpty()) {
        throw ETemplateError("There is no font with Cyrillic letters for the template's pages");
    }
}

}  // namespace

// The comma operator runs requireFont before the PageModel is built, so a missing font raises
// before any layout work.
TemplatePages::TemplatePages(const TemplateGeometry& geometry, const PageSheet& sheet)
    : model_((requireFont(), PageModel(geometry, sheet))) {}

TemplatePages TemplatePages::fitted(const TemplateGeometry& geometry) {
    requireFont();
    return TemplatePages(PageModel::fitted(geometry));
}

TemplatePages TemplatePages::forPaper(const TemplateGeometry& geometry, PaperSize paper) {
    requireFont();
    return TemplatePages(PageModel::forPaper(geometry, paper));
}

std::optional<QPointF> TemplatePages::paperPoint(int index, Point point) const {
    if (const auto onPaper = model_.paperPoint(index, point)) {
        return QPointF(onPaper->x, onPaper->y);
    }
    return std::nullopt;
}

void TemplatePages::paint(QPainter& painter, int index, QPointF deviceOrigin) const {
    const ModelPage& page = model_.page(index);
    PagePainter p(painter, deviceOrigin);
    // Save and restore bracket the hints, pens, fonts and clipping set here, so the caller's
    // painter comes back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Clipping is changed only when an item's part crosses into or out of Drawing and Marks, not
    // once per item.
    bool clipped = false;
    for (const PageItem& item : page.items) {
        // The drawing and its marks keep to the drawing's area.
        const bool clip = item.part == PagePart::Drawing || item.part == PagePart::Marks;
        if (clip != clipped) {
            const PageRect& a = page.drawingArea;
            clip ? p.clip(a.left, a.top, a.width, a.height) : p.unclip();
            clipped = clip;
        }
        std::visit(
            [&](const auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, PageLine>) {
                    p.pen(shape.pen);
                    p.line(shape.from.x, shape.from.y, shape.to.x, shape.to.y);
                } else if constexpr (std::is_same_v<Shape, PagePolygon>) {
                    p.pen(shape.pen);
                    p.polygon(shape.points);
                } else if constexpr (std::is_same_v<Shape, PageCircle>) {
                    p.pen(shape.pen);
                    p.circle(shape.centre.x, shape.centre.y, shape.radius);
                } else if constexpr (std::is_same_v<Shape, PageBar>) {
                    p.fill(shape.rect.left, shape.rect.top, shape.rect.width, shape.rect.height);
                } else {
                    p.write(shape);
                }
            },
            item.shape);
    }
    if (clipped) {
        p.unclip();
    }
    painter.restore();
}

}  // namespace grifograf
