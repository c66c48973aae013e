// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace tavrix::testing {

// One finished run of the program as a process of its own: its exit status (-1 when it did not
// exit by itself within the patience) and what it printed on each stream.
struct ProgramRun {
    int status = -1;
    std::vector<std::string> out;
    std::vector<std::string> err;

    std::string Text() const {
        std::string text;
        for (const std::string& line : out) text += "out: " + line + "\n";
        for (const std::string& line : err) text += "err: " + line + "\n";
        return text;
    }
};

inline std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::vector<std::string> LinesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs program with arguments to its end under /bin/sh, standard error in a file of folder (a
// path that ends in "/") and
// standard output in outTo (a file of folder unless given, say /dev/full), as a user runs it;
// the environment gets the variables of environment on top.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder, std::chrono::seconds patience,
                             const ChildProcess::Environment& environment = {},
                             std::string outTo = {}) {
    const std::string out = folder + "program.out";
    const std::string err = folder + "program.err";
    if (outTo.empty()) outTo = out;
    std::ofstream(out, std::ios::trunc).close();
    std::string command = "exec " + ShellQuoted(program);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " >" + ShellQuoted(outTo) + " 2>" + ShellQuoted(err) + " </dev/null";
    ChildProcess child("/bin/sh", {"-c", command}, environment);
    const int status = child.WaitForExit(static_cast<int>(patience.count() * 1000));
    ProgramRun run;
    run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = LinesOf(out);
    run.err = LinesOf(err);
    return run;
}

}  // namespace tavrix::testing
