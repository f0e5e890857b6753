#include "text_shapes.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "exceptions.h"

namespace grifograf {

namespace {

QFont makeFont(const std::string& name, int32_t pixelSize) {
    QFont font(QString::fromStdString(name));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // Monochrome glyphs: every pixel is either ink or left alone.
    font.setStyleStrategy(QFont::NoAntialias);
    // The cell is the plain sum of the character advances.
    font.setKerning(false);
    return font;
}

// Draws the text in white on black with its cell's top-left corner at the
// origin and collects the pixels the glyphs cover. The scratch image spans the
// cell and the glyphs' bounding box, so glyphs reaching outside the cell are
// kept whole.
TextShape makeShape(const QFont& font, const std::string& text) {
    const QString qtext = QString::fromStdString(text);
    const QFontMetrics metrics(font);
    TextShape shape;
    shape.width = metrics.horizontalAdvance(qtext);
    shape.height = metrics.height();

    const QRect cell(0, 0, shape.width, shape.height);
    const QRect glyphs = metrics.boundingRect(qtext).translated(0, metrics.ascent());
    const QRect area = cell.united(glyphs).adjusted(-2, -2, 2, 2);
    QImage scratch(area.size(), QImage::Format_RGB32);
    scratch.fill(0);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(-area.left(), -area.top() + metrics.ascent()), qtext);
    }
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if ((row[x] & 0xFFFFFF) != 0) {
                shape.ink.push_back({x + area.left(), y + area.top()});
            }
        }
    }
    return shape;
}

}  // namespace

int32_t fontPixelSize(int32_t pointSize) {
    qreal dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchY();
    }
    return static_cast<int32_t>(std::lround(pointSize * dpi / 72));
}

const TextShape& TextShapes::shape(const std::string& fontName, int32_t pointSize,
                                   const std::string& text) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        throw EInvalidOperation();
    }
    const int32_t pixelSize = fontPixelSize(pointSize);
    if (fontName != fontName_ || pixelSize != pixelSize_) {
        shapes_.clear();
        fontName_ = fontName;
        pixelSize_ = pixelSize;
    }
    auto found = shapes_.find(text);
    if (found == shapes_.end()) {
        found = shapes_.emplace(text, makeShape(makeFont(fontName, pixelSize), text)).first;
    }
    return found->second;
}

}  // namespace grifograf
