// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>

namespace tavrix::simulator {

// Under which names the simulated device's ports appear on JACK: its own, or those a bridge
// gives a real USB device (ALSA client "Tavrix-Q7", port "Tavrix-Q7 MIDI 1").
enum class PortNaming { Own, A2jmidid, PipeWire };

// The JACK names of the device's two ports.
struct JackDeviceNames {
    std::string client;
    // The device's own ports stand in a client each, both clients named `client` (JACK names
    // the second "<client>-01"), as RtMidi registers a program's ports; a bridge holds every
    // device's ports in its one client.
    bool clientPerPort = false;
    std::string capture;   // what the device sends: a JACK output port
    std::string playback;  // what the device receives: a JACK input port
    std::string alias;     // set on both ports; empty for none
};

// naming:
// - Own: "Tavrix-Q7:Tavrix-Q7" for both ports, in two clients.
// - A2jmidid: "a2j:Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 1" and "... (playback): ...".
// - PipeWire: "Midi-Bridge:Tavrix-Q7:(capture_0) Tavrix-Q7 MIDI 1" and "...(playback_0)...",
//   both with the alias "Tavrix-Q7:Tavrix-Q7 MIDI 1".
JackDeviceNames JackDeviceNamesFor(PortNaming naming);

}  // namespace tavrix::simulator
