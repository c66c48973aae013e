#pragma once

#include <array>
#include <string_view>

namespace tavrix {

// Name prefixes of the output ports that serve as the system's General MIDI synthesizer, the
// target of the pads' note thru: Windows' own synthesizer and the software synthesizers that
// Linux users run (their ALSA and JACK port names begin with the program's name).
inline constexpr std::array<std::string_view, 4> kSynthesizerPortPrefixes = {
    "Microsoft GS", "FLUID Synth", "TiMidity", "Qsynth"};

// True when the port name begins with one of kSynthesizerPortPrefixes (exact, case-sensitive).
bool IsSynthesizerPortName(std::string_view name);

}  // namespace tavrix
