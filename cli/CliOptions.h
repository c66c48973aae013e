// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "midi/driver/MidiDriverFactory.h"

namespace tavrix::cli {

enum class CliCommand { List, Identify, Pull, Push, Reset, Show, Diff, Check, Set };

// The command line, parsed: one command with its operands and the options it allows. A
// command's options follow it; --midi may stand anywhere; "--" ends the options, so that
// every argument after it is an operand.
struct CliOptions {
    CliCommand command = CliCommand::List;
    // In the order the command's usage names them: pull, push, show, check FILE; diff A B;
    // set FILE CONTROL FIELD VALUE, or with --global FILE NAME VALUE.
    std::vector<std::string> operands;
    bool json = false;                // list, identify, show, diff
    bool verify = false;              // push
    bool force = false;               // push
    bool yes = false;                 // reset
    bool global = false;              // set
    bool dryRun = false;              // set
    std::optional<std::string> base;  // pull
    // Empty: chosen as the editor chooses (TAVRIX_Q7_MIDI, else what the system has).
    std::optional<midi::MidiBackend> midi;
};

// A text the program prints on standard output instead of running a command: --help (of the
// program or of one command) or --version.
struct CliAnswer {
    std::string text;
};

// A command line that cannot run, said in one line the user can act on.
struct UsageError {
    std::string message;
};

// Pure: the arguments after the program's name.
std::variant<CliOptions, CliAnswer, UsageError> ParseCliOptions(
    std::span<const std::string_view> arguments);

// The program's name, as its messages begin.
inline constexpr std::string_view kCliProgramName = "tavrix-q7-cli";

// The word "device", which names the connected device where a preset file could stand.
inline constexpr std::string_view kDeviceSide = "device";

}  // namespace tavrix::cli
