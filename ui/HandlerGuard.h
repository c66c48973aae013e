// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <functional>

#include "ui/ToolkitServices.h"

namespace tavrix {

// Runs one event handler of the window (click, key filter, timer tick, creation, destruction,
// a task posted from a MIDI thread) so that no exception reaches the Qt event loop: an error
// ends the handler where it arose and its text is shown in the error box; what the handler did
// before stays done.
void RunGuarded(ToolkitServices& services, const std::function<void()>& handler) noexcept;

}  // namespace tavrix
