// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "midi/driver/MidiDriverFactory.h"

namespace tavrix::cli {

inline constexpr int kExitOk = 0;
// The device did not answer, a field differs, a file cannot be read or written, check found
// something.
inline constexpr int kExitFailure = 1;
// The command line cannot run.
inline constexpr int kExitUsage = 2;

// Where the program talks to its user. inputIsTerminal: questions are asked on in only then.
struct CliConsole {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool inputIsTerminal = false;
};

class ConnectedDevice;

// Opens the device link on the MIDI system the command line names (empty: the editor's
// choice). Called at most once per run, only by the commands that need the device.
using DeviceOpener =
    std::function<std::unique_ptr<ConnectedDevice>(std::optional<midi::MidiBackend>)>;

// The system's MIDI as the command line names it, else as the environment's device settings
// do (ConnectedDevice::Open).
DeviceOpener SystemDeviceOpener();

// How a run ended.
struct CliOutcome {
    int status = kExitOk;
    // The MIDI system did not close within its time (a program on it that is stopped can hold
    // a JACK client's close for minutes): a thread still closes it, and the process should end
    // without waiting for it.
    bool midiStillClosing = false;
};

// The whole program but its main: parses the arguments (after the program's name), runs the
// command, reports errors on console.err as "tavrix-q7-cli: ..." and returns how it ended.
// Every result is printed and flushed before the MIDI system closes. Lets no exception out.
CliOutcome RunCliProgram(std::span<const std::string_view> arguments, CliConsole& console,
                         const DeviceOpener& openDevice = SystemDeviceOpener());

// RunCliProgram's exit status.
int RunCli(std::span<const std::string_view> arguments, CliConsole& console,
           const DeviceOpener& openDevice = SystemDeviceOpener());

}  // namespace tavrix::cli
