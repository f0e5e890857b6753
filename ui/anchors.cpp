/*
 * Records each control with its designed rectangle and anchor flags, and on each resize shifts or
 * stretches them by how far the client size differs from the designed size designed_. add places a
 * control at its designed rectangle at once; place recomputes every rectangle from that designed
 * one, never from the current geometry.
 */
#include "anchors.h"

#include <QWidget>
#include <algorithm>

namespace grifograf {

void Anchors::add(QWidget* control, QRect designed, int anchors) {
    entries_.push_back({control, designed, anchors});
    control->setGeometry(designed);
}

void Anchors::place(QSize client) const {
    const int dx = client.width() - designed_.width();
    const int dy = client.height() - designed_.height();
    for (const Entry& entry : entries_) {
        QRect r = entry.designed;
        if (entry.anchors & AnchorRight) {
            if (entry.anchors & AnchorLeft) {
                // Anchored on both sides, the control stretches; the width is clamped at 0, so
                // designed width 100 with dx −150 gives 0.
                r.setWidth(std::max(0, r.width() + dx));
            } else {
                r.moveLeft(r.left() + dx);
            }
        }
        if (entry.anchors & AnchorBottom) {
            if (entry.anchors & AnchorTop) {
                r.setHeight(std::max(0, r.height() + dy));
            } else {
                r.moveTop(r.top() + dy);
            }
        }
        entry.control->setGeometry(r);
    }
}

}  // namespace grifograf
