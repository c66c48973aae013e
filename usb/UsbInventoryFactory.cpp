// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <stdexcept>
#include <string>

#include "usb/UsbInventory.h"
#include "usb/UsbMonitor.h"

namespace tavrix {

// Chooses where answers about the device's presence come from, and whether changes are watched. An
// explicit setting goes before the virtual device, so "absent" holds even for that one; the system
// is asked only when neither applies.
std::unique_ptr<UsbInventory> MakeUsbInventory(std::string_view setting, bool deviceIsVirtual) {
    if (setting == "present") return std::make_unique<VirtualUsbInventory>(true);
    if (setting == "absent") return std::make_unique<VirtualUsbInventory>(false);
    if (!setting.empty()) {
        throw std::runtime_error(std::string(kUsbInventoryVariable) +
                                 " must be \"present\" or \"absent\", not \"" +
                                 std::string(setting) + "\"");
    }
    if (deviceIsVirtual) return std::make_unique<VirtualUsbInventory>(true);
    return MakeSystemUsbInventory();
}

std::unique_ptr<UsbMonitor> MakeUsbMonitor(std::string_view setting, bool deviceIsVirtual) {
    // Any setting rules out a monitor, even one that MakeUsbInventory would refuse by raising;
    // this function raises nothing for it.
    if (deviceIsVirtual || !setting.empty()) return nullptr;
    try {
        return MakeSystemUsbMonitor(kDeviceUsbIdPrefix);
    } catch (const std::runtime_error&) {
        // A monitor that cannot be opened is treated like a system that has none.
        return nullptr;
    }
}

}  // namespace tavrix
