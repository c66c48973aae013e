// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <optional>
#include <string_view>

#include "midi/driver/MidiResult.h"

namespace tavrix::midi {

// The text for a MIDI result code, shared by every back-end; none for a code without text.
std::optional<std::string_view> MidiErrorText(MidiResult code);

}  // namespace tavrix::midi
