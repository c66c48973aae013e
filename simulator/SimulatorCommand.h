// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/RecordField.h"

namespace tavrix::simulator {

// One line the simulator's user typed, parsed. Control numbers are those of the control
// table: pads 1..16 (bank A 1..8, bank B 9..16), knobs 1..4 as given.

// "pad A3 100": the pad's note on with this velocity, then its note off.
struct PadHit {
    int control = 0;       // 1..16
    uint8_t velocity = 0;  // 1..127
};
// "knob 2 64".
struct KnobTurn {
    int knob = 0;  // 1..4
    uint8_t value = 0;
};
// "slider 90".
struct SliderMove {
    uint8_t value = 0;
};
// "version 2.07": major 2, minor 7, answered in later identity replies.
struct SetFirmwareVersion {
    uint8_t major = 0;  // 0..127
    uint8_t minor = 0;  // 0..99
};
// "silent on" / "silent off": stop or resume answering the editor.
struct SetSilent {
    bool silent = false;
};
// "keep 17 Value": later parameter dumps leave that field of the device's table as it was,
// and are acknowledged all the same, as by a device whose memory fails for one field.
// "keep off" ends it. Only fields the dump carries can be kept.
struct KeepField {
    struct Field {
        int control = 0;  // 1..21
        RecordField field = RecordField::Value;
        std::size_t blockByte = 0;  // the data byte of the dump that carries it
    };
    std::optional<Field> kept;  // empty: keep off
};
struct ShowHelp {};
struct Quit {};
// A blank line: nothing to do, and not an error.
struct NoCommand {};

using SimulatorCommand = std::variant<NoCommand, PadHit, KnobTurn, SliderMove, SetFirmwareVersion,
                                      SetSilent, KeepField, ShowHelp, Quit>;

// Why a line was refused, as one line the user can act on.
struct CommandError {
    std::string message;
};

using ParsedCommand = std::variant<SimulatorCommand, CommandError>;

// Longest command line the simulator takes; a longer one is refused whole.
inline constexpr std::size_t kMaxCommandLineBytes = 4096;
// Most bytes of the user's text that an error message quotes, so that a pasted blob does not
// come back in full.
inline constexpr std::size_t kMaxQuotedBytes = 32;

// The refusal of a line longer than kMaxCommandLineBytes, given its start.
CommandError LineTooLongError(std::string_view start);

// Pure: parses one line (without its newline). Words are separated by blanks or tabs;
// command words and pad banks are case-insensitive; numbers are plain decimal.
ParsedCommand ParseSimulatorCommand(std::string_view line);

// The command summary that "help" prints, one command a line.
std::string_view SimulatorCommandHelp();

}  // namespace tavrix::simulator
