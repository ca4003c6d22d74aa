// SPDX-License-Identifier: MIT
// twinstack-man: prints the man page twinstack(6), made from the same option list as the game's
// --help, for the build to install.

#include <iostream>

#include "app/CommandLine.hpp"

int main() {
    std::cout << App::ManPage();
    return std::cout.good() ? 0 : 1;
}
