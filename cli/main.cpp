// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// tavrix-q7-cli: the Tavrix-Q7 and its preset files from the command line.

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliProgram.h"
#include "cli/ConsoleWriter.h"
#include "cli/ProgramArguments.h"

namespace {

// Everything written to standard output reached it: a full disk or a closed pipe shows in any
// flush of the run, at the latest when the last buffer is flushed and the stream closed. False,
// with one line on standard error, when a write failed; its errno is gone by then.
bool StandardOutputComplete(std::ostream& out, std::ostream& err) {
    out.flush();
    const bool written = !out.fail() && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const bool closed = std::fclose(stdout) == 0;
    if (written && closed) return true;
    err << "tavrix-q7-cli: standard output could not be written in full" << std::endl;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = tavrix::cli::ProgramArguments(argc, argv);
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostream& out = tavrix::cli::ConsoleOutput();
    std::ostream& err = tavrix::cli::ConsoleError();
    tavrix::cli::CliConsole console{out, err, std::cin, isatty(STDIN_FILENO) == 1};
    const tavrix::cli::CliOutcome outcome = tavrix::cli::RunCliProgram(views, console);
    const int status =
        StandardOutputComplete(out, err) ? outcome.status : tavrix::cli::kExitFailure;
    // A thread still closes the MIDI system: the process ends without waiting for it, and
    // without the destructors of objects that thread may still use.
    if (outcome.midiStillClosing) _exit(status);
    return status;
}
