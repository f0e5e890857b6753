/*
 * PictureView shows an Image as a widget the size of the image's own Width and Height, clamped to
 * what a widget can take, and paints the drawn bitmap unscaled. PictureFrame holds that view at an
 * offset inside a content widget that it scrolls over. A change of the image goes through
 * followImage, which resizes the view, calls onResized and repaints. holdImage hooks onResized so
 * that the content widget grows to the offset plus the image's extent, and the scroll bars end at
 * the image's edges.
 */
#include "picture_frame.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace grifograf {

namespace {

// One click on a scroll-bar arrow moves this far.
constexpr int ScrollStep = 8;

}  // namespace

int widgetExtent(int64_t extent) {
    // Clamped in 64 bits, so a negative side gives 0 and a side past QWIDGETSIZE_MAX stops there:
    // -5 gives 0, and 20,000,000 gives QWIDGETSIZE_MAX.
    return static_cast<int>(std::clamp<int64_t>(extent, 0, QWIDGETSIZE_MAX));
}

PictureView::PictureView(int32_t width, int32_t height, QWidget* parent)
    : QWidget(parent), image_(width, height) {
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
    // The image is a member, so the captured this stays valid for as long as the image can call
    // back.
    image_.onChanged = [this] { followImage(); };
    // Sizes the widget at construction, before any change has been reported.
    followImage();
}

void PictureView::followImage() {
    const QSize size(widgetExtent(image_.width()), widgetExtent(image_.height()));
    if (size != this->size()) {
        resize(size);
    }
    // Also when the widget's size stays: many Width and Height values clamp to
    // the same widget size, each with an extent of its own.
    if (onResized) {
        onResized();
    }
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    const Bitmap* bitmap = image_.drawnBitmap();
    // There is no bitmap before the first drawing. In that case, or with a bitmap without pixels,
    // nothing is painted and the frame's background shows.
    if (bitmap == nullptr || !bitmap->hasPixels()) {
        return;
    }
    // A view of the bitmap's own memory, whose rows are RGB32 pixels.
    const QImage pixels(reinterpret_cast<const uchar*>(bitmap->scanLine(0)), bitmap->width(),
                        bitmap->height(), static_cast<qsizetype>(bitmap->width()) * 4,
                        QImage::Format_RGB32);
    // Only the damaged part that lies on the bitmap is drawn: a 300×200 event rectangle at the
    // origin over a 100×100 bitmap draws 100×100.
    const QRect area = event->rect() & pixels.rect();
    if (!area.isEmpty()) {
        QPainter painter(this);
        painter.drawImage(area.topLeft(), pixels, area);
    }
}

PictureFrame::PictureFrame(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
    // With resizing off, the content widget's own size, set by updateExtent, decides the scroll
    // range. It starts at 0×0.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(ScrollStep);
    verticalScrollBar()->setSingleStep(ScrollStep);
    viewport()->setBackgroundRole(QPalette::Button);
    content_->setBackgroundRole(QPalette::Button);
    content_->resize(0, 0);
    setWidget(content_);
}

void PictureFrame::holdImage(PictureView* image, int left, int top) {
    image_ = image;
    image->setParent(content_);
    image->move(left, top);
    // This replaces any earlier onResized, so the view reports only to the last frame that held
    // it.
    image->onResized = [this] { updateExtent(); };
    updateExtent();
}

void PictureFrame::updateExtent() {
    const Image& image = image_->image();
    // The offset is added in 64 bits before clamping, so x plus width cannot overflow int: x 10
    // and width 300 give 310.
    content_->resize(widgetExtent(int64_t{image_->x()} + image.width()),
                     widgetExtent(int64_t{image_->y()} + image.height()));
}

}  // namespace grifograf
