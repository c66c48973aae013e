// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "midi/driver/MidiDriverFactory.h"
#include "simulator/DeviceNames.h"

namespace tavrix::simulator {

// The simulator's command line: "--midi jack|alsa" (also "--midi=jack"),
// "--names own|a2j|pipewire" (also "--names=a2j"), "--help" / "-h", "--version"; "--" ends the
// options, and the simulator takes no other argument.
struct SimulatorOptions {
    bool showHelp = false;
    bool showVersion = false;
    // Empty: chosen as the editor chooses (TAVRIX_Q7_MIDI, else what the system has).
    std::optional<midi::MidiBackend> midi;
    // A bridge's names are JACK's: with them the simulator plays on JACK.
    PortNaming names = PortNaming::Own;
};

struct OptionsError {
    std::string message;
};

// Pure: the arguments after the program's name.
std::variant<SimulatorOptions, OptionsError> ParseSimulatorOptions(
    std::span<const std::string_view> arguments);

// The text of --help: what the program does, its options and its commands.
std::string SimulatorUsage();

// The text of --version.
std::string SimulatorVersion();

}  // namespace tavrix::simulator
