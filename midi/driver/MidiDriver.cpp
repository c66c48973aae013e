// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MidiDriver.h"

#include "midi/driver/CompleteMidiMessages.h"

namespace tavrix::midi {

// Builds an output port's short and long sends on the Send that a concrete port supplies. A short
// message is cut to the length its status byte calls for, so status C0 sends two bytes whatever
// data2 holds. A long one is split into complete messages, which go out one by one in order.
MidiResult MidiOutputPort::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    const int length = ShortMessageLength(status);
    if (length == 0) return kMidiInvalidParam;
    const uint8_t bytes[3] = {status, data1, data2};
    return Send(std::span<const uint8_t>(bytes, static_cast<std::size_t>(length)));
}

MidiResult MidiOutputPort::SendLong(std::span<const uint8_t> bytes) {
    MidiResult result = kMidiOk;
    ForEachCompleteMessage(bytes, [&](std::span<const uint8_t> message) {
        const MidiResult sent = message[0] == kSysExStart
                                    ? SendSysEx(message)
                                    : SendShort(message[0], message.size() > 1 ? message[1] : 0,
                                                message.size() > 2 ? message[2] : 0);
        // The first failure is kept while later messages are still sent. Input that holds no
        // complete message gives kMidiOk.
        if (result == kMidiOk) result = sent;
    });
    return result;
}

MidiResult MidiDriver::PublishDevice(const DevicePortNames&, MidiReceiver&,
                                     std::unique_ptr<MidiInputPort>&,
                                     std::unique_ptr<MidiOutputPort>&) {
    // Leaves the caller's two port pointers as they were.
    return kMidiNotSupported;
}

}  // namespace tavrix::midi
