// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/TParaRecord.h"

namespace tavrix {

// What the window's parameter area and its two hidden boxes hold when the document commits
// them. Indices are the boxes' selected positions, -1 for a box without a selection.
struct ParameterArea {
    std::string valueText;     // EdtValue
    std::string nameText;      // EdtNameEditor, UTF-8
    int32_t channel = -1;      // CmbChannel
    int32_t dataType = -1;     // CmbDataType
    bool enabled = true;       // CbEnable
    int32_t controlMode = -1;  // CmbControlMode
};

// What the window is to show after a document operation. Every field that is present replaces
// what its widget shows; an absent one leaves the widget as it is.
struct ParameterAreaView {
    std::optional<std::string> paraName;  // BtnParaName, stored (ANSI) bytes
    std::optional<std::string> nameText;  // EdtNameEditor, stored (ANSI) bytes
    std::optional<int32_t> value;         // EdtValue, in decimal
    std::optional<int32_t> channel;       // CmbChannel
    // The entries of CmbDataType, replaced before dataType is selected in it.
    std::optional<std::span<const std::string_view>> typeList;
    std::optional<int32_t> dataType;     // CmbDataType
    std::optional<int32_t> controlMode;  // CmbControlMode
    std::optional<bool> controlModeEnabled;
    std::optional<bool> enabled;  // CbEnable
    // The type and channel boxes and their captions.
    std::optional<bool> typeAndChannelVisible;
    // The eight global boxes.
    std::optional<GlobalSettings> globals;
};

}  // namespace tavrix
