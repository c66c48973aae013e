#include <jack/jack.h>

#include "midi/RtMidiServices.h"
#include "midi/SystemMidiServices.h"

namespace tavrix::midi {

std::unique_ptr<MidiServices> CreateSystemMidiServices(const MidiBackendChoice& choice) {
    return std::make_unique<RtMidiServices>(choice);
}

bool JackServerAnswers() {
    // libjack prints every failed connection; the question "is there a server?" is asked
    // quietly.
    jack_set_error_function([](const char*) {});
    jack_status_t status;
    jack_client_t* client = jack_client_open("Tavrix-Q7 Editor probe", JackNoStartServer, &status);
    jack_set_error_function(nullptr);
    if (client == nullptr) return false;
    jack_client_close(client);
    return true;
}

}  // namespace tavrix::midi
