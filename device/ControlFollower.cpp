// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/ControlFollower.h"

#include "model/DataTypeCode.h"

namespace tavrix {

namespace {

constexpr uint8_t kNoteOffStatus = 0x80;
constexpr uint8_t kNoteOnStatus = 0x90;
constexpr uint8_t kControllerStatus = 0xB0;
constexpr uint8_t kStatusKind = 0xF0;
constexpr uint8_t kChannelBits = 0x0F;
// "CC" in the slider's type list, "CC(Relative)" and "CC(Absolute)" in the knobs'.
bool SendsController(const TParaRecord& record) {
    return record.DataType >= static_cast<int32_t>(DataTypeCode::ControlChange);
}

}  // namespace

std::optional<int32_t> ControlSending(const ParaTable& table, MidiShortMessage message) {
    const uint8_t kind = message.Status & kStatusKind;
    const bool isNote = kind == kNoteOffStatus || kind == kNoteOnStatus;
    if (!isNote && kind != kControllerStatus) return std::nullopt;
    const int32_t channel = message.Status & kChannelBits;
    for (int32_t control = 1; control <= kControlCount; ++control) {
        const TParaRecord& record = table[control];
        if (record.Channel != channel || record.Value != message.Data1) continue;
        if (IsPad(control) ? isNote : (!isNote && SendsController(record))) return control;
    }
    return std::nullopt;
}

}  // namespace tavrix
