// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

namespace tavrix {

// What a control's DataType holds: its position in the control's type list.
enum class DataTypeCode : uint8_t {
    Note = 0,
    ProgramChange = 1,
    PitchBend = 2,
    AfterTouch = 3,
    ControlChange = 4,          // "CC" of the slider, "CC(Relative)" of the knobs
    ControlChangeAbsolute = 5,  // knobs only
};

}  // namespace tavrix
