// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/TParaRecord.h"

namespace tavrix {

// Default display names of controls 1..21 (index 0 is control 1).
extern const std::array<std::string_view, 21> DefaultParaNames;

// The message types a control can send; DataType is the position in this list.
std::span<const std::string_view> TypeListFor(int control);

// The item a pick-only box shows for a stored index; none for an index outside the list,
// where the box shows no selection.
std::optional<std::string_view> ItemAt(std::span<const std::string_view> items, int32_t index);

// One of the eight global settings: its name as the window's caption gives it, and its items.
struct GlobalSettingList {
    int32_t GlobalSettings::*field;
    std::string_view caption;
    std::span<const std::string_view> items;
};

// In kGlobalFieldOrder.
extern const std::array<GlobalSettingList, 8> kGlobalSettingLists;

// Channel and key channel items "0" .. "15".
extern const std::array<std::string_view, 16> kChannelItems;

}  // namespace tavrix
