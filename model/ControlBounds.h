// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

#include "model/TParaRecord.h"

namespace tavrix {

// Every bound that the editor applies to the fields of a record, each in one place. The table
// itself checks nothing; the writers keep the bounds, each one its own: the window's commit,
// the selection of a control, the preset reader and the dump.

// Highest number a control's message carries, and the highest data byte MIDI has.
inline constexpr int32_t kMaxValue = 127;
// Highest MIDI channel index.
inline constexpr int32_t kMaxChannel = 15;
// The preset reader's bound on DataType. It lies above every type list (the knobs' ends at
// 5), so a loaded 6 stays 6 until its control is selected. Kept: the preset files the editor
// exchanges with others were written under this rule, and selection bounds it anyway.
inline constexpr int32_t kMaxStoredDataType = 6;

// A value the window commits: bounded from above only. Kept: -5 pasted into the value box is
// stored as -5, and the dump sends it as 0 (see WireByte).
int32_t ValueOnCommit(int32_t value);

// Largest DataType of the control's type list: 4 for pads and slider, 5 for knobs.
int32_t MaxDataTypeFor(int control);

// The DataType a control holds once it is selected in the window: a type above the control's
// list becomes its last entry. Nothing bounds it from below; a box shows no selection then.
int32_t DataTypeOnSelection(int control, int32_t dataType);

// The record the preset reader stores for a record decoded as stored: Value, Channel and
// DataType bounded from above only (signed comparison), everything else unchanged.
TParaRecord BoundedOnLoad(const TParaRecord& stored);

// A field as one data byte of a dump: bounded into 0..127, so a value the wire cannot carry
// (-1 from a box without selection, 128 or more from a device dump or a foreign preset file)
// becomes the nearest byte MIDI allows instead of an undefined one.
uint8_t WireByte(int32_t field);

}  // namespace tavrix
