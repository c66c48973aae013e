// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "device/UsbInventory.h"
#include "device/UsbMonitor.h"

namespace tavrix {

namespace {

// TAVRIX_Q7_USB; empty when unset.
std::string UsbSetting() {
    const char* setting = std::getenv("TAVRIX_Q7_USB");
    // std::string must not be built from a null pointer; a variable set to nothing ends up the
    // same as an unset one.
    return setting != nullptr ? setting : "";
}

}  // namespace

// The setting is looked at before deviceIsVirtual, so "absent" holds even for a virtual device. A
// misspelt value throws instead of falling through to the system's inventory.
std::unique_ptr<UsbInventory> MakeUsbInventory(bool deviceIsVirtual) {
    const std::string value = UsbSetting();
    if (value == "present") return std::make_unique<VirtualUsbInventory>(true);
    if (value == "absent") return std::make_unique<VirtualUsbInventory>(false);
    if (!value.empty()) {
        throw std::runtime_error("TAVRIX_Q7_USB must be \"present\" or \"absent\", not \"" + value +
                                 "\"");
    }
    if (deviceIsVirtual) return std::make_unique<VirtualUsbInventory>(true);
    return MakeSystemUsbInventory();
}

// Callers must accept null: it comes back for a virtual device, for a non-empty setting and when
// the system monitor throws a runtime_error.
std::unique_ptr<UsbMonitor> MakeUsbMonitor(bool deviceIsVirtual) {
    if (deviceIsVirtual || !UsbSetting().empty()) return nullptr;
    try {
        return MakeSystemUsbMonitor(kDeviceUsbIdPrefix);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace tavrix
