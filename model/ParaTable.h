// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <cassert>

#include "model/TParaRecord.h"

namespace tavrix {

inline constexpr int kControlCount = 21;
inline constexpr int kPadCount = 16;
inline constexpr int kPadsPerBank = 8;
inline constexpr int kSliderControl = 17;
inline constexpr int kFirstKnobControl = 18;

// The 21 control records, indexed 1..21 as the device's controls are numbered:
// 1..8 bank A pads, 9..16 bank B pads, 17 the slider, 18..21 the knobs.
class ParaTable {
  public:
    TParaRecord& operator[](int control) {
        assert(control >= 1 && control <= kControlCount);
        return records_[static_cast<std::size_t>(control - 1)];
    }
    const TParaRecord& operator[](int control) const {
        assert(control >= 1 && control <= kControlCount);
        return records_[static_cast<std::size_t>(control - 1)];
    }

    bool operator==(const ParaTable&) const = default;

  private:
    std::array<TParaRecord, kControlCount> records_{};
};

// The global settings live in record 1.
inline GlobalSettings& GlobalSettingsOf(ParaTable& table) {
    return table[1].Global;
}
inline const GlobalSettings& GlobalSettingsOf(const ParaTable& table) {
    return table[1].Global;
}

inline constexpr bool IsPad(int control) {
    return control >= 1 && control <= kPadCount;
}
inline constexpr bool IsKnob(int control) {
    return control >= kFirstKnobControl && control <= kControlCount;
}

}  // namespace tavrix
