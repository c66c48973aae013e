// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>

#include "device/MonitorDisplay.h"
#include "model/ParaTable.h"

namespace tavrix {

// The control of table that sends message, as the table holds it now: a pad sends its note
// (Value) on its channel, the slider and a knob of a controller type send their controller
// (Value) on their channel. A note-off or a note-on of any velocity counts, so that the last
// message of a hit, which is all a busy monitor shows, still names the pad. When several
// controls send the same message the lowest index wins: bank A before bank B, the pads before
// the slider, the slider before the knobs. Nothing for any other message.
std::optional<int32_t> ControlSending(const ParaTable& table, MidiShortMessage message);

}  // namespace tavrix
