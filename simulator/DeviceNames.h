// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>

#include "midi/driver/MidiDriver.h"

namespace tavrix::simulator {

// Under which names the simulated device's ports appear: its own, or on JACK those a bridge
// gives a real USB device (ALSA client "Tavrix-Q7", port "Tavrix-Q7 MIDI 1").
enum class PortNaming { Own, A2jmidid, PipeWire };

// The device's client and the names of its ports within it.
struct DeviceNames {
    std::string client;
    midi::DevicePortNames ports;
};

// naming, on JACK:
// - Own: "Tavrix-Q7:capture" and "Tavrix-Q7:playback".
// - A2jmidid: "a2j:Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 1" and "... (playback): ...".
// - PipeWire: "Midi-Bridge:Tavrix-Q7:(capture_0) Tavrix-Q7 MIDI 1" and "...(playback_0)...",
//   both with the alias "Tavrix-Q7:Tavrix-Q7 MIDI 1".
// On ALSA (own names only), as a USB device: client "Tavrix-Q7", port "Tavrix-Q7 MIDI 1".
DeviceNames JackDeviceNames(PortNaming naming);
DeviceNames AlsaDeviceNames();

}  // namespace tavrix::simulator
