// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "usb/UsbInventory.h"

namespace tavrix {

// The USB devices that Windows knows (the "USB" enumerator, present devices only), each named
// by its hardware identifiers ("USB\VID_5E3A&PID_2B7C&REV_0100", ...). Every question
// enumerates afresh.
class SetupApiUsbInventory final : public UsbInventory {
  public:
    bool HasDeviceWithIdPrefix(std::string_view prefix) override;
};

}  // namespace tavrix
