#pragma once

#include <string>

namespace grifograf {

// The user's decimal separator: the first character of the system locale's
// decimal point, as UTF-8; "." where the locale gives none.
std::string systemDecimalSeparator();

}  // namespace grifograf
