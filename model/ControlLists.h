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

// Largest DataType of the control's list: 4 for pads and slider, 5 for knobs.
int MaxDataTypeFor(int control);

// The DataType a control holds once it is selected in the window: a type above the control's
// list becomes its last entry. Nothing bounds it from below.
int32_t DataTypeOnSelection(int control, int32_t dataType);

// The item a pick-only box shows for a stored index; none for an index outside the list,
// where the box shows no selection.
std::optional<std::string_view> ItemAt(std::span<const std::string_view> items, int32_t index);

// One of the eight global settings as the window shows it.
struct GlobalSettingList {
    int32_t GlobalSettings::*field;
    std::string_view boxName;  // objectName of its combo box
    std::string_view caption;  // caption label text
    std::span<const std::string_view> items;
};

// In kGlobalFieldOrder.
extern const std::array<GlobalSettingList, 8> kGlobalSettingLists;

// Channel and key channel items "0" .. "15".
extern const std::array<std::string_view, 16> kChannelItems;

}  // namespace tavrix
