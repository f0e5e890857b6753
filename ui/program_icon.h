#pragma once

#include <QIcon>

namespace grifograf {

// The program's icon, in its PNG sizes from data/icons.qrc: Qt reads them
// without its SVG plugin.
QIcon programIcon();

// The pixel sizes the icon comes in.
inline constexpr int ProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace grifograf
