// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <string>

#include "model/TParaRecord.h"

namespace tavrix {

// What a screen reader says of a control and where the arrow keys lead from it.

// "Pad A3", "Pad B8", "Slider", "Knob 2".
std::string ControlAccessibleName(int32_t control);

// What record, the table's record of control, makes it send, with channels counted from 1 as
// synthesizers show them: "note 38 on channel 1", "controller 21 on channel 1", "program 5 on
// channel 2", "pitch bend on channel 1", "aftertouch on channel 1". Pads always send notes.
std::string ControlAccessibleDescription(int32_t control, const TParaRecord& record);

enum class ArrowKey { Left, Right, Up, Down };

// The control the arrow key moves the selection to from control, as the pictures lie: the
// slider and the four knobs in the top row, bank A below them, bank B at the bottom. Left and
// right stop at a row's ends; up and down go to the control of the next row nearest in
// position and stop at the top and bottom rows.
int32_t NeighbourControl(int32_t control, ArrowKey key);

}  // namespace tavrix
