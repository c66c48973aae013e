// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <string_view>

namespace tavrix {

// Tells when a USB device with a given hardware identifier prefix is plugged in or pulled out,
// so that discovery can look again. The owner watches Fd() in its event loop (readable: events
// wait) and then calls TakeDeviceEvents. Used on one thread (the window's).
class UsbMonitor {
  public:
    virtual ~UsbMonitor() = default;
    // A descriptor that becomes readable when events wait; it stays valid for the monitor's life.
    virtual int Fd() const = 0;
    // Reads every event that waits, without blocking; true when one of them was about a device
    // whose hardware identifier begins with the prefix.
    virtual bool TakeDeviceEvents() = 0;
};

// The system's monitor of USB devices (libudev's, where the build has it); null where the
// system cannot tell or the build has none. Raises std::runtime_error when the system has a
// monitor that cannot be opened.
std::unique_ptr<UsbMonitor> MakeSystemUsbMonitor(std::string_view idPrefix);

// The monitor of the device's USB ids for the inventory MakeUsbInventory gives for the same
// arguments: the system's, when that inventory is the system's and its monitor opens; else null
// (an inventory whose answer is fixed has nothing to report, and without a monitor the MIDI
// ports' changes still start discovery).
std::unique_ptr<UsbMonitor> MakeUsbMonitor(std::string_view setting, bool deviceIsVirtual);

}  // namespace tavrix
