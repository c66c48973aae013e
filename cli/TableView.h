// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ParaTable.h"
#include "model/RecordField.h"

namespace tavrix::cli {

// One control as the editor's window shows it once the control is selected: its name, the
// type its box selects (the type bounded to the control's list first, as selecting does),
// its value and the channel its box selects. A box without a selection has no text.
struct ShownControl {
    int control = 0;
    std::string name;  // ParaName, UTF-8
    // The window shows the type and channel boxes for the slider and the knobs only.
    bool typeAndChannelShown = false;
    int32_t dataType = 0;
    std::optional<std::string_view> typeText;
    int32_t value = 0;
    int32_t channel = 0;
    std::optional<std::string_view> channelText;
};

// One of the eight global settings of record 1 as its box shows it.
struct ShownGlobal {
    RecordField field = RecordField::ARPMode;
    std::string_view caption;  // "ARP MODE"
    int32_t value = 0;
    std::optional<std::string_view> text;
};

std::vector<ShownControl> ShownControls(const ParaTable& table);
std::vector<ShownGlobal> ShownGlobals(const ParaTable& table);

// The table as aligned text: one line a control, then one line a global setting; the names'
// control characters escaped (TerminalText).
std::string TableText(const ParaTable& table);
// The same as one JSON object {"controls": [...], "globals": [...]}; texts of boxes without a
// selection are null.
std::string TableJson(const ParaTable& table);

}  // namespace tavrix::cli
