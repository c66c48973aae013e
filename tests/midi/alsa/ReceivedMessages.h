// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrix::midi {

// The next count messages a test client's sequencer receives, or fewer when timeout passes
// first: a SysEx event as its own bytes, every other event as codec decodes it.
std::vector<std::vector<uint8_t>> ReceivedMessages(snd_seq_t* sequencer, snd_midi_event_t* codec,
                                                   std::size_t count,
                                                   std::chrono::milliseconds timeout);

}  // namespace tavrix::midi
