// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"

namespace tavrix::e2e {

// A real FluidSynth on the JACK server the environment names (JACK_DEFAULT_SERVER), headless:
// "fluidsynth -a jack -m jack" with Debian's small General MIDI soundfont, its MIDI input and
// its audio ports in the client kClient, the audio ports connected to nothing. Its command
// shell reads the pipe of the child process, so it runs until the object goes (end of input,
// then the child process's signals).
class FluidSynthProgram {
  public:
    static constexpr const char* kClient = "fluidsynth-midi";
    static constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

    // Why FluidSynth cannot run here (no fluidsynth on PATH, no soundfont); empty when it can.
    static std::string WhyUnavailable();

    FluidSynthProgram();

    // Everything FluidSynth printed so far.
    std::string Output() const { return process_.Output(); }

  private:
    testing::ChildProcess process_;
};

}  // namespace tavrix::e2e
