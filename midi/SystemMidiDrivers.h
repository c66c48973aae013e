#pragma once

#include <memory>

#include "midi/MidiDriver.h"

namespace tavrix::midi {

// The system's own MIDI: ALSA through RtMidi and JACK through libjack, or none in a build
// without them; CMake picks the file.

// Raises MidiError when the sequencer cannot be reached or the build has no ALSA.
std::unique_ptr<MidiDriver> CreateAlsaMidiDriver();
// The editor's JACK client; null when no server answers or the build has no JACK.
std::unique_ptr<MidiDriver> OpenJackMidiDriver();

}  // namespace tavrix::midi
