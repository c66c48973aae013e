// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// tavrix-q7-cli: the Tavrix-Q7 and its preset files from the command line.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/CliProgram.h"

namespace {

// Everything written to standard output reached it: a full disk or a closed pipe shows only
// when the last buffer is flushed and the stream closed. False, with one line on standard
// error, when that failed.
bool StandardOutputComplete() {
    std::cout.flush();
    const bool written = !std::cout.fail() && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (written && closed) return true;
    std::cerr << "tavrix-q7-cli: standard output: "
              << std::strerror(written ? errno : writeError) << std::endl;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    tavrix::cli::CliConsole console{std::cout, std::cerr, std::cin, isatty(STDIN_FILENO) == 1};
    const tavrix::cli::CliOutcome outcome = tavrix::cli::RunCliProgram(arguments, console);
    const int status = StandardOutputComplete() ? outcome.status : tavrix::cli::kExitFailure;
    // A thread still closes the MIDI system: the process ends without waiting for it, and
    // without the destructors of objects that thread may still use.
    if (outcome.midiStillClosing) _exit(status);
    return status;
}
