// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/MidiDriverFactory.h"
#include "midi/MidiError.h"
#include "midi/SystemMidiDrivers.h"

namespace tavrix::midi {

// Throws where the other two drivers' functions return null, so a caller has to catch MidiError
// here.
std::unique_ptr<MidiDriver> CreateAlsaMidiDriver() {
    throw MidiError("This editor was built without RtMidi: no alsa MIDI.");
}

std::unique_ptr<MidiDriver> OpenJackMidiDriver(std::string* failure) {
    // A caller that does not want the reason may pass null.
    if (failure != nullptr) *failure = "this build has no JACK";
    return nullptr;
}

std::unique_ptr<MidiDriver> OpenWinMmMidiDriver() {
    return nullptr;
}

bool JackServerAnswers() {
    // Without an ALSA sequencer, this answer makes ChooseMidiSystem settle on Virtual.
    return false;
}

}  // namespace tavrix::midi
