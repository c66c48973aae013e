// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/CompleteMidiMessages.h"

#include <cstddef>
#include <vector>

namespace tavrix::midi {

// Cuts a byte stream into whole MIDI messages and hands each one to a callback. The length
// computed from a status byte is the size at which the gathering loop regards a short message as
// full. SysEx has no fixed length, so its status gives 0 and the loop ends it at F7 instead. The
// message buffer is reused from one message to the next, so a receiver must copy what it wants to
// keep.
int ShortMessageLength(uint8_t status) {
    if (!IsStatusByte(status) || status == kSysExStart || status == kSysExEnd) return 0;
    if (status < 0xF0) {
        const uint8_t kind = status & 0xF0;
        return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    }
    switch (status) {
        case 0xF1:
        case 0xF3:
            return 2;
        case 0xF2:
            return 3;
        default:
            return 1;
    }
}

void ForEachCompleteMessage(std::span<const uint8_t> bytes,
                            const std::function<void(std::span<const uint8_t>)>& emit) {
    // The message being gathered, and its length; expected is 0 while no short message is
    // being gathered, inSysEx marks a SysEx message in progress.
    std::vector<uint8_t> message;
    std::size_t expected = 0;
    bool inSysEx = false;
    for (const uint8_t b : bytes) {
        // Handled before the gathering state is touched: 90 F8 3C 40 emits F8 first, then 90 3C
        // 40.
        if (IsRealTimeByte(b)) {
            emit(std::span<const uint8_t>(&b, 1));
            continue;
        }
        if (inSysEx) {
            if (!IsStatusByte(b)) {
                message.push_back(b);
                continue;
            }
            // A status byte other than F7 ends the SysEx message too, and goes on to start its own
            // message below, where assign replaces the unfinished bytes.
            inSysEx = false;
            if (b == kSysExEnd) {
                message.push_back(b);
                emit(message);
                message.clear();
                continue;
            }
        }
        if (IsStatusByte(b)) {
            message.assign(1, b);
            inSysEx = b == kSysExStart;
            expected = static_cast<std::size_t>(ShortMessageLength(b));
        } else if (expected != 0) {
            message.push_back(b);
        }
        // Checked after a status byte as well, since F6 is complete on its own. Resetting expected
        // makes surplus data fall away: 90 3C 40 3E 40 emits one message of three bytes.
        if (expected != 0 && message.size() == expected) {
            emit(message);
            message.clear();
            expected = 0;
        }
    }
}

}  // namespace tavrix::midi
