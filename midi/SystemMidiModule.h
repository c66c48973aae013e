// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <string>

#include "midi/MidiDriver.h"

namespace tavrix::midi {

// The system's MIDI drivers (ALSA, JACK) as a module the editor loads when it first opens
// them, so that the libraries behind them (libasound, librtmidi, libjack and what it pulls in)
// are not linked before the window's first paint. Both sides are built by the same compiler
// from the same sources, so C++ types pass through the table as they are.
struct SystemMidiModuleEntries {
    std::unique_ptr<MidiDriver> (*createAlsaMidiDriver)();
    std::unique_ptr<MidiDriver> (*openJackMidiDriver)(std::string* failure);
    bool (*jackServerAnswers)();
};

// The module's one exported symbol: a function without arguments returning the table.
inline constexpr const char* kSystemMidiModuleEntryPoint = "TavrixSystemMidiEntries";

}  // namespace tavrix::midi
