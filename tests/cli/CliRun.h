// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliProgram.h"

namespace tavrix::testing {

// One run of the program's code with its console captured.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline CliRun RunCliWith(std::vector<std::string_view> arguments, std::string input = {},
                         bool inputIsTerminal = false,
                         const cli::DeviceOpener& openDevice = cli::SystemDeviceOpener()) {
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(std::move(input));
    cli::CliConsole console{out, err, in, inputIsTerminal};
    CliRun run;
    run.status = cli::RunCli(arguments, console, openDevice);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace tavrix::testing
