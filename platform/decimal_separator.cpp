#include "decimal_separator.h"

#include <QLocale>
#include <QString>

namespace grifograf {

std::string systemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.isEmpty()) {
        return ".";
    }
    // One character, which may be a surrogate pair.
    const qsizetype length = point.at(0).isHighSurrogate() && point.size() > 1 ? 2 : 1;
    return point.left(length).toStdString();
}

}  // namespace grifograf
