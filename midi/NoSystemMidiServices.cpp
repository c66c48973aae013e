/*
 * Answers for the system back-ends in a build without RtMidi: creating one throws MidiError, and
 * the JACK query reports no server.
 */
#include "midi/MidiError.h"
#include "midi/SystemMidiServices.h"

namespace tavrix::midi {

std::unique_ptr<MidiServices> CreateSystemMidiServices(const MidiBackendChoice& choice) {
    throw MidiError(std::string("This editor was built without RtMidi: no ") +
                    std::string(MidiBackendName(choice.backend)) + " MIDI.");
}

bool JackServerAnswers() {
    return false;
}

}  // namespace tavrix::midi
