#pragma once
// Anchored placement: each control keeps its distance to the client area's
// edges it is anchored to, and stretches when anchored to two opposite edges.

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace grifograf {

enum Anchor { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };
constexpr int DefaultAnchors = AnchorLeft | AnchorTop;

class Anchors {
public:
    // `designed` is the client size the designed rectangles refer to.
    explicit Anchors(QSize designed) : designed_(designed) {}

    void add(QWidget* control, QRect designed, int anchors = DefaultAnchors);
    // Places every control for a client area of the given size.
    void place(QSize client) const;

private:
    struct Entry {
        QWidget* control;
        QRect designed;
        int anchors;
    };
    QSize designed_;
    std::vector<Entry> entries_;
};

}  // namespace grifograf
