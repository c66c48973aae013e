// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>

namespace tavrix {

// How the user told the programs to reach the device, as written: checked where it is used
// (midi::NamedMidiBackend, MakeUsbInventory), so that a wrong value is reported where the
// system it names would have been opened.
struct DeviceSettings {
    // midi::kMidiBackendVariable: "alsa", "jack", "winmm" or "virtual"; empty: chosen by what
    // the system has.
    std::string midiBackend;
    // kUsbInventoryVariable: "present" or "absent"; empty: the system's USB inventory.
    std::string usbInventory;
};

// The settings from the environment; an unset variable is empty.
DeviceSettings ReadDeviceSettings();

}  // namespace tavrix
