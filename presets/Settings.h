// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>

namespace tavrix {

inline constexpr std::string_view kSettingsFileName = "System.ini";
inline constexpr std::string_view kDefaultPresetFileName = "customer.cus";
inline constexpr std::string_view kSettingsSection = "System";
inline constexpr std::string_view kSettingsFilePathKey = "FilePath";

// Reads the preset path to use at start-up from programFolder + "System.ini" (section
// "System", key "FilePath"). programFolder ends with '/'. A value that is not UTF-8 was written
// by a Windows program in its ANSI code page and is read as Windows-1252; the file is written in
// UTF-8. When the key is empty, and again
// when it names no existing regular file, the path becomes programFolder + "customer.cus" and
// is written back at once (both steps may write). Whether customer.cus exists is not checked.
// Throws std::runtime_error("Unable to write to <settings path>") when a write fails.
std::string LoadSettings(const std::string& programFolder);

}  // namespace tavrix
