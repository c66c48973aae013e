#pragma once

#include <memory>

#include "midi/MidiServices.h"
#include "midi/MidiServicesFactory.h"

namespace tavrix::midi {

// The system's own MIDI (ALSA or JACK). Implemented once with RtMidi and once for builds
// without it; CMake picks the file.
std::unique_ptr<MidiServices> CreateSystemMidiServices(const MidiBackendChoice& choice);
// True when a JACK server answers a client without being started for it.
bool JackServerAnswers();

}  // namespace tavrix::midi
