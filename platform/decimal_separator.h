#pragma once
// The user's decimal separator, read without Qt as Qt reads it:
//
//   LC_ALL │ LC_NUMERIC │ LANG (the first one set and not empty), else "C"
//     ──► language, script and territory codes ("sr_Latn_RS.UTF-8@latin")
//     ──► the locale Qt's data gives them ──► its decimal point's first character
//
// The table behind it is made from QLocale when the program is built, so both
// programs agree with QLocale::system() and neither needs Qt to read it.

#include <string>
#include <string_view>

namespace grifograf {

// The user's decimal separator: the first character of the decimal point of
// the locale the environment names for numbers, as UTF-8; "." in the "C" and
// "POSIX" locales and for a name that names no language.
std::string systemDecimalSeparator();

// The name the environment gives the numbers' locale: the first of LC_ALL,
// LC_NUMERIC and LANG that is set and not empty, or "C".
std::string numericLocaleName();

// The first character of the decimal point of the locale `name` names, read
// as QLocale reads a name: language[_Script][_TERRITORY], "-" or "_" between
// them, a codeset (".UTF-8") or modifier ("@euro") after them ignored, codes
// in any case but the script's, which is written as Qt writes it ("Latn").
// A name that names no language Qt knows gives the "C" locale's ".".
std::string_view localeDecimalSeparator(std::string_view name);

}  // namespace grifograf
