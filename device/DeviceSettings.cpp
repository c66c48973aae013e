// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/DeviceSettings.h"

#include <cstdlib>

#include "midi/driver/MidiDriverFactory.h"
#include "usb/UsbInventory.h"

namespace tavrix {

namespace {

std::string EnvironmentText(const char* variable) {
    const char* value = std::getenv(variable);
    // getenv gives null for an unset variable, from which a std::string must not be built; unset
    // and set-but-empty thus both come out as "".
    return value != nullptr ? value : "";
}

}  // namespace

DeviceSettings ReadDeviceSettings() {
    // Nothing is cached: each call reads the environment again.
    return {.midiBackend = EnvironmentText(midi::kMidiBackendVariable),
            .usbInventory = EnvironmentText(kUsbInventoryVariable)};
}

}  // namespace tavrix
