#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrix::midi {

// Identifies one port of the system for the whole run: never given to another port, also after
// the port is gone (JACK's port UUID, ALSA's client and port numbers, the virtual system's id).
using MidiPortId = uint64_t;

// A port as the system describes it.
struct MidiPortInfo {
    MidiPortId id = 0;
    // The name the port lists show, at most kMaxPortNameLength bytes.
    std::string name;
    // The system's own names: the full name ("client:port" on JACK; "client:port" on ALSA), the
    // client's name and the aliases (JACK; empty elsewhere).
    std::string fullName;
    std::string clientName;
    std::vector<std::string> aliases;
};

}  // namespace tavrix::midi
