// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// tavrix-q7-cli: the Tavrix-Q7 and its preset files from the command line.

#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "cli/CliProgram.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    tavrix::cli::CliConsole console{std::cout, std::cerr, std::cin, isatty(STDIN_FILENO) == 1};
    return tavrix::cli::RunCli(arguments, console);
}
