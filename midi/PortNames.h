#pragma once

#include <string>
#include <vector>

namespace tavrix::midi {

// The names the system gives one MIDI port, as its MIDI services list them.
// - JACK: fullName "client:port", clientName and portName its two parts, aliases from
//   jack_port_get_aliases (bridges put the bridged ALSA client's name there).
// - ALSA: fullName "client:port client#:port#" (the numbers tell apart two clients of the same
//   name), clientName and portName without the numbers, no aliases.
struct PortNames {
    std::string fullName;
    std::string clientName;
    std::string portName;
    std::vector<std::string> aliases;

    bool operator==(const PortNames&) const = default;
};

}  // namespace tavrix::midi
