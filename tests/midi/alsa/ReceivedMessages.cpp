// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/midi/alsa/ReceivedMessages.h"

#include <poll.h>

namespace tavrix::midi {

// Collects events from the sequencer as byte vectors until enough have come or the deadline
// passes. Each round first uses events the library has already read, and polls the descriptors
// only when there are none. SysEx bytes are copied straight from the event, while the codec
// decodes the rest. A count of zero returns at once with nothing.
std::vector<std::vector<uint8_t>> ReceivedMessages(snd_seq_t* sequencer, snd_midi_event_t* codec,
                                                   std::size_t count,
                                                   std::chrono::milliseconds timeout) {
    std::vector<std::vector<uint8_t>> received;
    // One deadline for the whole call: each wait gets only the time left, so a steady trickle of
    // events cannot stretch it.
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<pollfd> fds(
        static_cast<std::size_t>(snd_seq_poll_descriptors_count(sequencer, POLLIN)));
    snd_seq_poll_descriptors(sequencer, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
    while (received.size() < count) {
        // Only what the library holds already: asking the sequencer would wait for it.
        if (snd_seq_event_input_pending(sequencer, 0) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            // Less than a millisecond left truncates to 0 and ends the wait; a poll error ends it
            // like a timeout.
            if (left.count() <= 0 ||
                poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) {
                break;
            }
        }
        snd_seq_event_t* event = nullptr;
        // A failed read, such as a reported input overrun, adds nothing, and the loop goes on.
        if (snd_seq_event_input(sequencer, &event) < 0) continue;
        if (event->type == SND_SEQ_EVENT_SYSEX) {
            const auto* bytes = static_cast<const uint8_t*>(event->data.ext.ptr);
            // Copied because the event's data lies in the library's buffer. A SysEx message that
            // arrives as several events gives several entries.
            received.emplace_back(bytes, bytes + event->data.ext.len);
            continue;
        }
        unsigned char bytes[16];
        const long size = snd_midi_event_decode(codec, bytes, sizeof bytes, event);
        // Events with no MIDI form, such as a port connection, decode to an error and do not
        // count.
        if (size > 0) received.emplace_back(bytes, bytes + size);
    }
    return received;
}

}  // namespace tavrix::midi
