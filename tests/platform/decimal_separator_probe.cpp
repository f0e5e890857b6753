// Prints the system locale's decimal separator as Qt reads it, then as the
// programs read it, one line each, from the environment it was started with.
#include <QLocale>
#include <QString>
#include <iostream>

#include "decimal_separator.h"

int main() {
    const QString point = QLocale::system().decimalPoint();
    const qsizetype length = point.size() > 1 && point.at(0).isHighSurrogate() ? 2 : 1;
    std::cout << (point.isEmpty() ? std::string(".") : point.left(length).toStdString()) << '\n'
              << grifograf::systemDecimalSeparator() << '\n';
    return 0;
}
