// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/UserTexts.h"

namespace tavrix {

// What the connection shows in the window and the window's timers it drives. The window
// implements it; every call comes on the window's thread.
class ConnectionView {
  public:
    virtual ~ConnectionView() = default;

    // lbxInputDevices, lbxOutputDevices: replace the items (item i is port i); check item i.
    virtual void SetInputPortItems(const std::vector<std::string>& names) = 0;
    virtual void SetOutputPortItems(const std::vector<std::string>& names) = 0;
    virtual void CheckInputPortItem(int32_t index) = 0;
    virtual void CheckOutputPortItem(int32_t index) = 0;

    // LbConnect: its text and text colour (0xRRGGBB).
    virtual void ShowConnectLabel(std::string_view text, uint32_t rgb) = 0;
    // LbVersions: the firmware version text; the empty text clears it.
    virtual void ShowVersionText(std::string_view text) = 0;
    // LbUSBNum, the hidden label.
    virtual void ShowUsbNum(std::string_view text) = 0;

    // Timer3, the 300 ms identity poll.
    virtual void SetTimer3Enabled(bool enabled) = 0;
    // TimerCheckUSB, the 1000 ms presence probe, on from the window's creation (and again
    // from a reconnection).
    virtual void StopTimerCheckUsb() = 0;
    virtual void StartTimerCheckUsb() = 0;
};

}  // namespace tavrix
