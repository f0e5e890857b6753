#pragma once
// A locale whose decimal separator is a comma, for the process as a whole
// (the C library's and the C++ library's), as a desktop session in Russia
// gives the window. Built into a folder of its own with localedef when the
// system has none installed; the locale in force before comes back when the
// object goes.

#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

namespace grifograf::test {

class CommaLocale {
public:
    CommaLocale() {
        const char* name = "ru_RU.UTF-8";
        if (std::setlocale(LC_ALL, name) == nullptr) {
            const std::string build =
                "localedef -i ru_RU -f UTF-8 '" + folder_.path().toStdString() + "/" + name + "'";
            if (std::system(build.c_str()) != 0) {
                return;
            }
            setenv("LOCPATH", folder_.path().toLocal8Bit().constData(), 1);
            if (std::setlocale(LC_ALL, name) == nullptr) {
                return;
            }
        }
        std::locale::global(std::locale(name));
        inForce_ = true;
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the locale took hold.
    bool inForce() const { return inForce_; }

private:
    QTemporaryDir folder_;
    bool inForce_ = false;
};

}  // namespace grifograf::test
