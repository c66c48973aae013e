// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

#include "device/MonitorDisplay.h"

namespace tavrix {

// The monitor strip of the window: the base selector and the three value labels. Called on
// the window's thread only.
class MonitorView {
  public:
    virtual ~MonitorView() = default;
    // Position of the selected entry of the base selector; -1 when none is selected.
    virtual int32_t MonitorBaseIndex() const = 0;
    // Sets the status, first-data and second-data labels.
    virtual void ShowMonitorTexts(const MonitorTexts& texts) = 0;
    // The latest message, once per display task (at most one waits, whatever the input rate),
    // for a view that follows the device by it; the base selector's redisplay does not repeat
    // it. Other views ignore it.
    virtual void MessageArrived(MidiShortMessage /*message*/) {}
};

}  // namespace tavrix
