// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "midi/driver/MidiPortInfo.h"

namespace tavrix::midi {

// A port's system names from its full name: JACK's "client:port" with the port's aliases,
// ALSA's "client:port client#:port#" as the ALSA driver gives it. The identity and the list's
// name are left for the driver and PortDisplayNames.
MidiPortInfo JackPortNames(std::string_view fullName, std::vector<std::string> aliases = {});
MidiPortInfo AlsaPortNames(std::string_view fullName);

// name cut to at most kMaxPortNameLength bytes, as the system's capability field holds it,
// without splitting a UTF-8 character.
std::string PortNameWithinLimit(std::string_view name);

}  // namespace tavrix::midi
