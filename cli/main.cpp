// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// tavrix-q7-cli: the Tavrix-Q7 and its preset files from the command line.

#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliProgram.h"
#include "cli/ConsoleWriter.h"
#include "cli/ProgramArguments.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = tavrix::cli::ProgramArguments(argc, argv);
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    tavrix::cli::CliConsole console{tavrix::cli::ConsoleOutput(), tavrix::cli::ConsoleError(),
                                    std::cin, isatty(STDIN_FILENO) == 1};
    return tavrix::cli::RunCli(views, console);
}
