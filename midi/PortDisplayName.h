// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <span>
#include <string>
#include <vector>

#include "midi/driver/MidiPortInfo.h"

namespace tavrix::midi {

// The names a port list shows for the ports of one list (inputs or outputs, in the system's
// order): each the name a user knows the port by, at most kMaxPortNameLength bytes.
//
// - A port belongs to a device or a program: the ALSA client for a hardware port, also when a
//   bridge shows it under JACK (a2jmidid's "a2j:Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 1",
//   PipeWire's "Midi-Bridge:Tavrix-Q7:(capture_0) Tavrix-Q7 MIDI 1", jackd's
//   "system:midi_capture_1" with the alias "alsa_pcm:Tavrix-Q7/midi_capture_1"); the client
//   for a software port ("fluidsynth-midi:midi_00", "FLUID Synth (812)").
// - The first port of a device or program in the list shows its name ("Tavrix-Q7",
//   "fluidsynth-midi", "TiMidity"). A further one shows its own name when that begins with the
//   device's name ("Tavrix-Q7 MIDI 2", "TiMidity port 1"), else "device:port".
// - A second device of the same name (another client, or another instance of the program)
//   shows "2- " before every name, a third "3- ", as Windows names identical devices.
std::vector<std::string> PortDisplayNames(std::span<const MidiPortInfo> ports);

// Gives every port of a listed list its name by PortDisplayNames.
void NameListedPorts(std::span<MidiPortInfo> ports);

}  // namespace tavrix::midi
