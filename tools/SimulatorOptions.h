#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "midi/MidiDriverFactory.h"

namespace tavrix::tools {

// The simulator's command line: "--midi jack|alsa" (also "--midi=jack"), "--help" / "-h".
struct SimulatorOptions {
    bool showHelp = false;
    // Empty: chosen as the editor chooses (TAVRIX_Q7_MIDI, else what the system has).
    std::optional<midi::MidiBackend> midi;
};

struct OptionsError {
    std::string message;
};

// Pure: the arguments after the program's name.
std::variant<SimulatorOptions, OptionsError> ParseSimulatorOptions(
    std::span<const std::string_view> arguments);

// The text of --help: what the program does, its options and its commands.
std::string SimulatorUsage();

}  // namespace tavrix::tools
