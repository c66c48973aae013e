// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <alsa/asoundlib.h>

#include <array>
#include <cstdint>
#include <span>

namespace tavrix::midi {

// Turns the events of the ALSA sequencer back into MIDI bytes: a SysEx event is the part of a
// message that its sender put into it (any length, not necessarily from F0 to F7) and is taken
// as it is; every other event is decoded with ALSA's own decoder, each message with its status
// byte (no running status), so that every event can be parsed on its own. Events that are no
// MIDI (the sequencer's own notices) give no bytes.
//
// Used on one thread at a time.
class AlsaEventDecoder {
  public:
    AlsaEventDecoder();
    ~AlsaEventDecoder();
    AlsaEventDecoder(const AlsaEventDecoder&) = delete;
    AlsaEventDecoder& operator=(const AlsaEventDecoder&) = delete;

    // False when ALSA's decoder could not be created.
    bool Ready() const { return decoder_ != nullptr; }
    // The event's bytes, valid until the next call; empty when it has none.
    std::span<const uint8_t> Bytes(const snd_seq_event_t& event) noexcept;

  private:
    snd_midi_event_t* decoder_ = nullptr;
    // The longest decoded event: a 14-bit controller or a (non-)registered parameter, which
    // ALSA writes as up to four controller messages.
    std::array<unsigned char, 16> bytes_{};
};

}  // namespace tavrix::midi
