// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/ParameterBlock.h"

#include "model/ControlBounds.h"

namespace tavrix {

namespace {

// Visits the 39 fields in wire order; the visitor sees (data byte index, field).
template <typename Table, typename Visit>
void ForEachBlockField(Table& table, Visit visit) {
    // The index runs on through all three loops: the pads take bytes 0..15, the slider and knobs
    // 16..30 in threes, the global settings 31..38. Reading and writing share this walk, so a
    // changed order here changes both directions alike.
    std::size_t index = 0;
    for (int pad = 1; pad <= kPadCount; ++pad) {
        visit(index++, table[pad].Value);
    }
    for (int control = kSliderControl; control <= kControlCount; ++control) {
        visit(index++, table[control].Value);
        visit(index++, table[control].Channel);
        visit(index++, table[control].DataType);
    }
    auto& global = GlobalSettingsOf(table);
    for (auto field : kGlobalFieldOrder) {
        visit(index++, global.*field);
    }
}

}  // namespace

ParameterBlock ParameterBlockFromTable(const ParaTable& table) {
    ParameterBlock block;
    ForEachBlockField(table, [&block](std::size_t index, int32_t value) {
        block.bytes[index] = WireByte(value);
    });
    return block;
}

void StoreParameterBlock(const ParameterBlock& block, ParaTable& table) {
    // The visitor takes each field by reference, so the byte lands in the table itself; a byte is
    // 0..255, and no narrower range is enforced here.
    ForEachBlockField(table,
                      [&block](std::size_t index, int32_t& field) { field = block.bytes[index]; });
}

}  // namespace tavrix
