// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/VirtualTavrixQ7.h"

#include <algorithm>

#include "device/SysExCodec.h"
#include "midi/driver/ChannelMessageStatus.h"
#include "model/DataTypeCode.h"
#include "model/ResetPara.h"

namespace tavrix {

namespace {

// Each pad takes one byte of the block, so the slider's three bytes start right after the pads and
// the knobs' follow in control order.
constexpr std::size_t kSliderBlockIndex = kPadCount;

// Clears bit 7, which marks a status byte in a MIDI stream: 200 becomes 72.
uint8_t DataByte(uint8_t value) {
    return value & 0x7F;
}

std::vector<VirtualTavrixQ7::Message> NoteOnAndOff(uint8_t channel, uint8_t note,
                                                   uint8_t velocity) {
    // A note on of velocity 0 would mean note off: a pad pressed gently still sounds.
    const uint8_t onVelocity = std::max<uint8_t>(DataByte(velocity), 1);
    // The velocity was masked before it was raised to 1, so 128, which masks to 0, also goes out
    // as 1.
    return {{midi::ChannelStatus(midi::kNoteOnStatus, channel), DataByte(note), onVelocity},
            {midi::ChannelStatus(midi::kNoteOffStatus, channel), DataByte(note), 0}};
}

}  // namespace

// Goes through a reset table, so the device starts from the same defaults that ResetParaTable
// gives the editor.
ParameterBlock FactoryParameterBlock() {
    ParaTable table;
    ResetParaTable(table);
    return ParameterBlockFromTable(table);
}

VirtualTavrixQ7::VirtualTavrixQ7() : block_(FactoryParameterBlock()) {}

void VirtualTavrixQ7::SetFirmwareVersion(uint8_t major, uint8_t minor) {
    major_ = major;
    minor_ = minor;
}

std::vector<VirtualTavrixQ7::Message> VirtualTavrixQ7::Receive(std::span<const uint8_t> message) {
    if (silent_) return {};
    const ParsedRequest request = ParseEditorRequest(message);
    switch (request.kind) {
        case EditorRequest::IdentityRequest:
            return {IdentityReplyMessage(major_, minor_)};
        case EditorRequest::DumpRequest:
            return {DeviceDumpMessage(block_)};
        case EditorRequest::ParameterDump:
            // Stored before the acknowledgement is built, so a dump request that follows returns
            // the new values.
            block_ = request.block;
            return {DumpAcknowledgementMessage()};
        case EditorRequest::None:
            break;
    }
    return {};
}

std::vector<VirtualTavrixQ7::Message> VirtualTavrixQ7::PlayControl(int control,
                                                                   uint8_t amount) const {
    if (IsPad(control)) {
        return NoteOnAndOff(0, block_.bytes[static_cast<std::size_t>(control - 1)], amount);
    }
    // Pads have returned already. Refusing the rest here keeps the subtraction below from going
    // negative, which the cast would turn into a huge index.
    if (control < kSliderControl || control > kControlCount) return {};
    // The control after the slider has its value, channel and type at kPadCount + 3, + 4 and + 5.
    const std::size_t base =
        kSliderBlockIndex + 3 * static_cast<std::size_t>(control - kSliderControl);
    const uint8_t value = DataByte(block_.bytes[base]);
    // Keeps the channel within 0 to 15, the sixteen a status byte can address.
    const uint8_t channel = block_.bytes[base + 1] & 0x0F;
    const uint8_t dataType = block_.bytes[base + 2];
    const uint8_t data = DataByte(amount);
    switch (static_cast<DataTypeCode>(dataType)) {
        case DataTypeCode::Note:
            return NoteOnAndOff(channel, value, amount);
        case DataTypeCode::ProgramChange:
            return {{midi::ChannelStatus(midi::kProgramChangeStatus, channel), value}};
        case DataTypeCode::PitchBend:
            // A bend sends its lower seven bits first. Amount 64 gives 64 * 128 = 8192, the
            // centre.
            return {{midi::ChannelStatus(midi::kPitchBendStatus, channel), 0, data}};
        case DataTypeCode::AfterTouch:
            return {{midi::ChannelStatus(midi::kChannelPressureStatus, channel), data}};
        // Both controller types send the amount as it is, with no relative encoding.
        case DataTypeCode::ControlChange:
        case DataTypeCode::ControlChangeAbsolute:
            return {{midi::ChannelStatus(midi::kControlChangeStatus, channel), value, data}};
        default:
            return {};
    }
}

}  // namespace tavrix
