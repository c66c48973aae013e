// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "usb/UsbInventory.h"
#include "usb/UsbMonitor.h"

namespace tavrix {

// Builds without libudev cannot look at the USB bus: the device counts as absent, and
// TAVRIX_Q7_USB=present is the way to run discovery anyway.
std::unique_ptr<UsbInventory> MakeSystemUsbInventory() {
    return std::make_unique<VirtualUsbInventory>(false);
}

std::unique_ptr<UsbMonitor> MakeSystemUsbMonitor(std::string_view) {
    return nullptr;
}

}  // namespace tavrix
