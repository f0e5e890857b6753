#include "program_icon.h"

#include <QString>

// Resources compiled into a static library are registered by hand.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace grifograf {

QIcon programIcon() {
    initIconResources();
    QIcon icon;
    for (const int size : ProgramIconSizes) {
        icon.addFile(QStringLiteral(":/icons/grifograf-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace grifograf
