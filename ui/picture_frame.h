#pragma once
// The picture control and the scrolling frame around it.
//
// PictureView holds the picture control's state (its own Width and Height and,
// after the first drawing, the bitmap), takes that size as a widget and paints
// the bitmap unscaled from its top-left corner; where the control is larger
// than the bitmap, the frame's background shows. PictureFrame scrolls over an
// extent that ends exactly at the image's right and bottom edges.

#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "image.h"

namespace grifograf {

// The widget size for one of the control's own sides: a widget's extent is
// limited (0 to QWIDGETSIZE_MAX), the control's Width and Height are not.
int widgetExtent(int64_t extent);

class PictureView : public QWidget {
public:
    PictureView(int32_t width, int32_t height, QWidget* parent = nullptr);

    Image& image() { return image_; }
    const Image& image() const { return image_; }

    // Called after the control's own Width or Height may have changed.
    std::function<void()> onResized;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followImage();

    Image image_;
};

class PictureFrame : public QScrollArea {
public:
    explicit PictureFrame(QWidget* parent = nullptr);

    // Places the image at (left, top) inside the frame; the frame then scrolls
    // over left + the image's width and top + its height.
    void holdImage(PictureView* image, int left, int top);

private:
    void updateExtent();

    QWidget* content_;
    PictureView* image_ = nullptr;
};

}  // namespace grifograf
