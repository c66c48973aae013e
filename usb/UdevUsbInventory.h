// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "usb/UsbInventory.h"

namespace tavrix {

// The USB devices that udev knows (subsystem "usb", device type "usb_device"), each named by
// UsbHardwareId of its idVendor and idProduct attributes. Every question enumerates afresh.
class UdevUsbInventory final : public UsbInventory {
  public:
    bool HasDeviceWithIdPrefix(std::string_view prefix) override;
};

}  // namespace tavrix
