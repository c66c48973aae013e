// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MidiDriver.h"

#include "midi/driver/CompleteMidiMessages.h"

namespace tavrix::midi {

MidiResult MidiOutputPort::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    const int length = ShortMessageLength(status);
    if (length == 0) return kMidiInvalidParam;
    const uint8_t bytes[3] = {status, data1, data2};
    return Send(std::span<const uint8_t>(bytes, static_cast<std::size_t>(length)));
}

MidiResult MidiDriver::PublishDevice(const DevicePortNames&, MidiReceiver&,
                                     std::unique_ptr<MidiInputPort>&,
                                     std::unique_ptr<MidiOutputPort>&) {
    return kMidiNotSupported;
}

}  // namespace tavrix::midi
