// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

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
    // The name the port lists show, at most kMaxPortNameLength bytes: the name a user knows the
    // port by, given to the whole list at once (see PortDisplayNames).
    std::string name;
    // The system's own names:
    // - JACK: fullName "client:port", clientName and portName its two parts, aliases from
    //   jack_port_get_aliases (bridges put the bridged ALSA client's name there).
    // - ALSA: fullName "client:port client#:port#" (RtMidi's form; the numbers tell apart
    //   two clients of the same name), clientName and portName without the numbers, no aliases.
    // - Virtual: a device of one port; all three are the port's name.
    std::string fullName;
    std::string clientName;
    std::string portName;
    std::vector<std::string> aliases;
};

}  // namespace tavrix::midi
