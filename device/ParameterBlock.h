// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <cstdint>

#include "model/ParaTable.h"

namespace tavrix {

// Number of data bytes that both dumps carry, the editor's parameter dump and the device dump.
inline constexpr std::size_t kParameterBlockSize = 39;

// The 39 data bytes of a dump, in wire order: the Value of the 16 pads; Value, Channel and
// DataType of the slider and of knobs 1..4; the eight global settings of record 1 in
// kGlobalFieldOrder. A value type: copied and compared whole.
struct ParameterBlock {
    std::array<uint8_t, kParameterBlockSize> bytes{};

    bool operator==(const ParameterBlock&) const = default;
};

// The block the table gives. Every field is bounded into a data byte on the way (WireByte).
ParameterBlock ParameterBlockFromTable(const ParaTable& table);

// Writes the 39 values into the fields the block carries, unbounded. Names, ControlMode, Disabled,
// the pads' Channel and DataType and the global fields of records 2..21 keep their values.
void StoreParameterBlock(const ParameterBlock& block, ParaTable& table);

}  // namespace tavrix
