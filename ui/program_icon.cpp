#include "program_icon.h"

#include <QImageReader>
#include <QPixmap>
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
        // Read as the PNG they are: left to find the format itself, Qt
        // would first load every image-format plugin there is to ask each
        // of them, before the window could be shown.
        QImageReader reader(QStringLiteral(":/icons/grifograf-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace grifograf
