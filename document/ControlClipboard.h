// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/ParaTable.h"

namespace tavrix {

// What Copy takes of a control and Paste gives to another: what the control sends (type,
// value, channel, mode, whether it is off), not its names, which say which control it is, and
// not the global settings record 1 carries. Pads paste onto pads; the slider and the knobs
// onto one another, a knob's type bounded into the slider's shorter type list as selecting the
// slider bounds it. Used on the window's thread only.
class ControlClipboard {
  public:
    enum class Kind { Pad, Fader };

    static Kind KindOf(int32_t control);

    void Copy(const ParaTable& table, int32_t control);
    bool HasSettings() const { return copied_.has_value(); }
    // Whether a paste onto control would take: something is copied, of control's kind.
    bool CanPasteOnto(int32_t control) const;
    // Pastes onto control; false, changing nothing, when CanPasteOnto is false.
    bool PasteOnto(ParaTable& table, int32_t control) const;
    // Pastes onto every pad of pad's bank (1..8 or 9..16); false, changing nothing, when pad is
    // no pad or the copy is not a pad's.
    bool PasteOntoBank(ParaTable& table, int32_t pad) const;

  private:
    struct Settings {
        Kind kind;
        int32_t DataType;
        int32_t ControlMode;
        int32_t Value;
        int32_t Channel;
        int32_t Disabled;
    };

    std::optional<Settings> copied_;
};

// The pads of pad's bank, in order; empty for a control that is no pad.
std::vector<int32_t> PadsOfBank(int32_t pad);

}  // namespace tavrix
