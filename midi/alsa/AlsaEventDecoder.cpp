// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/alsa/AlsaEventDecoder.h"

namespace tavrix::midi {

// Gives an event's MIDI bytes as a view: SysEx points into the event's own data, anything else is
// decoded into bytes_. Ready() must be true before other events are decoded.
AlsaEventDecoder::AlsaEventDecoder() {
    if (snd_midi_event_new(bytes_.size(), &decoder_) < 0) {
        decoder_ = nullptr;
        return;
    }
    snd_midi_event_no_status(decoder_, 1);
}

AlsaEventDecoder::~AlsaEventDecoder() {
    if (decoder_ != nullptr) snd_midi_event_free(decoder_);
}

std::span<const uint8_t> AlsaEventDecoder::Bytes(const snd_seq_event_t& event) noexcept {
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        return {static_cast<const uint8_t*>(event.data.ext.ptr), event.data.ext.len};
    }
    const long size =
        snd_midi_event_decode(decoder_, bytes_.data(), static_cast<long>(bytes_.size()), &event);
    // Zero and negative error codes both become an empty span, meaning no MIDI bytes.
    if (size <= 0) return {};
    return {bytes_.data(), static_cast<std::size_t>(size)};
}

}  // namespace tavrix::midi
