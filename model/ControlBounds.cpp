// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "model/ControlBounds.h"

#include <algorithm>

#include "model/ControlLists.h"

namespace tavrix {

// Limits record fields with std::min or std::clamp. Committing, selecting and loading cut from
// above only, so negative numbers survive until WireByte raises them to 0.
int32_t ValueOnCommit(int32_t value) {
    return std::min(value, kMaxValue);
}

int32_t MaxDataTypeFor(int control) {
    return static_cast<int32_t>(TypeListFor(control).size()) - 1;
}

// Type 5 stays 5 on a knob but becomes 4 on a pad.
int32_t DataTypeOnSelection(int control, int32_t dataType) {
    return std::min(dataType, MaxDataTypeFor(control));
}

TParaRecord BoundedOnLoad(const TParaRecord& stored) {
    TParaRecord record = stored;
    record.Value = std::min(stored.Value, kMaxValue);
    record.Channel = std::min(stored.Channel, kMaxChannel);
    record.DataType = std::min(stored.DataType, kMaxStoredDataType);
    return record;
}

uint8_t WireByte(int32_t field) {
    // Clamping must precede the narrowing cast, which would wrap 256 to 0.
    return static_cast<uint8_t>(std::clamp<int32_t>(field, 0, kMaxValue));
}

}  // namespace tavrix
