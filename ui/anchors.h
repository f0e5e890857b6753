#pragma once
// Anchored placement: each control keeps its distance to the client area's
// edges it is anchored to, and stretches when anchored to two opposite edges.

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace grifograf {

enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
constexpr int DefaultAnchors = akLeft | akTop;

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
