// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <string_view>

namespace tavrix {

// How the port lists name the output port of a General MIDI synthesizer, the target of the
// pads' note thru: the name prefixes of Windows' own synthesizer and of the software
// synthesizers Linux users run, as their programs name their ALSA sequencer clients and their
// JACK clients:
// - "Microsoft GS": Windows' "Microsoft GS Wavetable Synth".
// - FluidSynth: the ALSA client "FLUID Synth (<pid>)", the JACK client "fluidsynth-midi"
//   (before 2.0 "fluidsynth").
// - TiMidity: the ALSA client "TiMidity" (its ports "TiMidity port 0".."3").
// - Qsynth: one ALSA client a synthesizer engine, "Qsynth1", "Qsynth2", ...; its JACK client
//   "qsynth".
inline constexpr std::array<std::string_view, 6> kSynthesizerPortPrefixes = {
    "Microsoft GS", "FLUID Synth", "fluidsynth", "TiMidity", "Qsynth", "qsynth"};

// True when the port name begins with one of kSynthesizerPortPrefixes, case-sensitive. A "-"
// in the name stands for a blank of the prefix: jackd's ALSA bridge writes the client's name so
// ("FLUID-Synth-(812)").
bool IsSynthesizerPortName(std::string_view name);

}  // namespace tavrix
