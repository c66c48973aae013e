// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavrix {

// The device's eight global settings. Every record carries them; only record 1 of the
// table is meaningful (see GlobalSettingsOf).
struct GlobalSettings {
    int32_t ARPMode = 0;
    int32_t ARPTime = 0;
    int32_t ARPOctave = 0;
    int32_t Scale = 0;
    int32_t Velocity = 0;
    int32_t PadMode = 0;
    int32_t Beat = 0;
    int32_t KeyChannel = 0;

    bool operator==(const GlobalSettings&) const = default;
};

// The fields of GlobalSettings in the order in which the window shows them, the dump carries
// them and the preset record stores them.
inline constexpr std::array<int32_t GlobalSettings::*, 8> kGlobalFieldOrder = {
    &GlobalSettings::ARPMode, &GlobalSettings::ARPTime,   &GlobalSettings::ARPOctave,
    &GlobalSettings::Scale,   &GlobalSettings::Velocity,  &GlobalSettings::PadMode,
    &GlobalSettings::Beat,    &GlobalSettings::KeyChannel};

// Longest name a record holds, in stored (ANSI) bytes.
inline constexpr std::size_t kMaxNameLength = 80;

// What one physical control sends and what it is called. Names hold ANSI (Windows-1252)
// bytes exactly as the preset file stores them; see AnsiText.h for the conversion.
struct TParaRecord {
    std::string ParaName;
    std::string NameEditor;
    int32_t DataType = 0;
    int32_t ControlMode = 0;
    int32_t Value = 0;
    int32_t Channel = 0;
    int32_t Disabled = 0;
    GlobalSettings Global;

    bool operator==(const TParaRecord&) const = default;
};

}  // namespace tavrix
