// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "model/ResetPara.h"

#include "model/ControlLists.h"
#include "model/DataTypeCode.h"

namespace tavrix {

namespace {

// Sets factory values by assigning single fields in place, so a field not assigned here survives a
// reset. Pads count up from this value: pad 1 gets 30, pad 16 gets 45.
constexpr int32_t kFirstPadNote = 30;
constexpr int32_t kSliderController = 7;
constexpr int32_t kFirstKnobController = 12;
constexpr auto kControlChangeType = static_cast<int32_t>(DataTypeCode::ControlChange);

// control counts from 1 but the name list from 0, so control 17 takes entry 16.
void ResetControl(TParaRecord& record, int control, int32_t dataType, int32_t value) {
    record.ParaName = std::string(DefaultParaNames[static_cast<std::size_t>(control - 1)]);
    record.DataType = dataType;
    record.Value = value;
    record.Channel = 0;
}

}  // namespace

void ResetParaTable(ParaTable& table) {
    for (int pad = 1; pad <= kPadCount; ++pad) {
        ResetControl(table[pad], pad, 0, kFirstPadNote + pad - 1);
    }
    ResetControl(table[kSliderControl], kSliderControl, kControlChangeType, kSliderController);
    for (int knob = kFirstKnobControl; knob <= kControlCount; ++knob) {
        // Knobs 18..21 get 12..15.
        ResetControl(table[knob], knob, kControlChangeType,
                     kFirstKnobController + knob - kFirstKnobControl);
    }
    // Record 1 was already reset as a pad, but ResetControl leaves Global alone, so neither step
    // undoes the other.
    GlobalSettings& global = GlobalSettingsOf(table);
    global.ARPMode = 0;
    global.ARPTime = 2;
    global.ARPOctave = 1;
    global.Scale = 0;
    global.Velocity = 1;
    global.PadMode = 0;
    global.Beat = 3;
    global.KeyChannel = 0;
}

}  // namespace tavrix
