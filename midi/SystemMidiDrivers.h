// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <string>

#include "midi/MidiDriver.h"

namespace tavrix::midi {

// The system's own MIDI: ALSA through RtMidi and JACK through libjack, the Windows multimedia
// system through RtMidi, or none in a build without them; CMake picks the file. The editor
// loads ALSA and JACK from a module (SystemMidiModule.h); when it cannot be loaded, the first
// two raise MidiError saying so.

// Raises MidiError when the sequencer cannot be reached or the build has no ALSA.
std::unique_ptr<MidiDriver> CreateAlsaMidiDriver();
// The editor's JACK client; null when no server answers or the build has no JACK, and then
// failure, when given, says why in libjack's words.
std::unique_ptr<MidiDriver> OpenJackMidiDriver(std::string* failure = nullptr);
// The Windows multimedia system; null in a build for another system. Raises MidiError when it
// cannot be reached.
std::unique_ptr<MidiDriver> OpenWinMmMidiDriver();

}  // namespace tavrix::midi
