// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/ControlFollower.h"

#include "midi/driver/ChannelMessageStatus.h"
#include "model/DataTypeCode.h"

namespace tavrix {

namespace {

// "CC" in the slider's type list, "CC(Relative)" and "CC(Absolute)" in the knobs'.
bool SendsController(const TParaRecord& record) {
    return record.DataType >= static_cast<int32_t>(DataTypeCode::ControlChange);
}

}  // namespace

std::optional<int32_t> ControlSending(const ParaTable& table, MidiShortMessage message) {
    const uint8_t kind = midi::StatusKind(message.Status);
    const bool isNote = kind == midi::kNoteOffStatus || kind == midi::kNoteOnStatus;
    if (!isNote && kind != midi::kControlChangeStatus) return std::nullopt;
    const int32_t channel = midi::StatusChannel(message.Status);
    for (int32_t control = 1; control <= kControlCount; ++control) {
        const TParaRecord& record = table[control];
        if (record.Channel != channel || record.Value != message.Data1) continue;
        if (IsPad(control) ? isNote : (!isNote && SendsController(record))) return control;
    }
    return std::nullopt;
}

}  // namespace tavrix
