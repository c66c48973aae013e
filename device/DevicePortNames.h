// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string_view>

namespace tavrix {

// The names by which discovery knows the device's MIDI ports: the exact name the device gives
// them, else any port whose name begins with "USB" (compared exactly, case-sensitive).
inline constexpr std::string_view kDevicePortName = "Tavrix-Q7";
inline constexpr std::string_view kUsbPortPrefix = "USB";

inline bool IsDevicePortName(std::string_view name) {
    return name == kDevicePortName;
}

inline bool IsUsbPortName(std::string_view name) {
    return name.starts_with(kUsbPortPrefix);
}

}  // namespace tavrix
