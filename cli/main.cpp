#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "decimal_separator.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int code =
        grifograf::RunCli(arguments, grifograf::SystemDecimalSeparator(), std::cout, std::cerr);
    std::cout.flush();
    return code;
}
