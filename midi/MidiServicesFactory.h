#pragma once

#include <memory>
#include <string_view>

#include "midi/MidiServices.h"

namespace tavrix::midi {

enum class MidiBackend { Alsa, Jack, Virtual };

// The back-end named by the environment variable TAVRIX_Q7_MIDI ("alsa", "jack" or
// "virtual"). Unset or empty: ALSA when the sequencer exists (/dev/snd/seq), else JACK when a
// server answers, else the virtual system. Any other value raises MidiError naming the
// allowed values.
MidiBackend ChooseMidiBackend();

// A chosen back-end and what the choice already learned about it: jackServerAnswered is true
// when JACK was chosen because a server answered just now. Asking opens and closes a whole
// JACK client, so opening the system does not ask a second time.
struct MidiBackendChoice {
    MidiBackend backend = MidiBackend::Virtual;
    bool jackServerAnswered = false;
};

// ChooseMidiBackend with what the choice learned.
MidiBackendChoice ChooseMidiSystem();

// "alsa", "jack" or "virtual".
std::string_view MidiBackendName(MidiBackend backend);

// The MIDI system for backend. Virtual gives a VirtualMidiServices without ports (the caller
// adds them). ALSA and JACK raise MidiError when the system cannot be reached, or when this
// build has no RtMidi.
std::unique_ptr<MidiServices> CreateMidiServices(MidiBackend backend);
// The same for a choice of ChooseMidiSystem; a JACK server that answered the choice is not
// asked again.
std::unique_ptr<MidiServices> CreateMidiServices(const MidiBackendChoice& choice);

}  // namespace tavrix::midi
