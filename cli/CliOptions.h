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

enum class CliCommand { None, List, Identify, Pull, Push, Reset, Show, Diff, Check };

// The command line, parsed: one command with its operands and the options it allows.
// Options may stand before or after the command; "--midi=jack" is the same as "--midi jack".
struct CliOptions {
    CliCommand command = CliCommand::None;
    std::vector<std::string> operands;
    bool showHelp = false;
    bool showVersion = false;
    bool json = false;                // show
    bool verify = false;              // push
    bool yes = false;                 // reset
    std::optional<std::string> base;  // pull
    // Empty: chosen as the editor chooses (TAVRIX_Q7_MIDI, else what the system has).
    std::optional<midi::MidiBackend> midi;
};

// A command line that cannot run, said in one line the user can act on.
struct UsageError {
    std::string message;
};

// Pure: the arguments after the program's name.
std::variant<CliOptions, UsageError> ParseCliOptions(std::span<const std::string_view> arguments);

// The text of --help.
std::string CliUsage();

// The word "device", which names the connected device where a preset file could stand.
inline constexpr std::string_view kDeviceSide = "device";

}  // namespace tavrix::cli
