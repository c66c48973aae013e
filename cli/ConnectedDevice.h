// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <optional>

#include "cli/DeviceSession.h"
#include "device/DeviceSettings.h"
#include "device/VirtualDeviceConnector.h"
#include "midi/driver/MidiDriver.h"
#include "midi/driver/MidiDriverFactory.h"
#include "usb/UsbInventory.h"

namespace tavrix::cli {

// A MIDI system with the device session on it. What it owns goes in the right order: the
// session (closing its ports), the virtual device, then the system.
class ConnectedDevice {
  public:
    // On the system named (empty: chosen as the editor chooses, by settings first); the virtual
    // system gets the built-in virtual device plugged in. Raises midi::MidiError when the system
    // cannot be reached or settings name none, and std::runtime_error when the USB inventory
    // cannot be read.
    static std::unique_ptr<ConnectedDevice> Open(std::optional<midi::MidiBackend> backend,
                                                 const DeviceSettings& settings);

    // On a system and an inventory that the caller owns and that outlive this object.
    ConnectedDevice(midi::MidiDriver& services, UsbInventory& usb);
    ConnectedDevice(const ConnectedDevice&) = delete;
    ConnectedDevice& operator=(const ConnectedDevice&) = delete;

    DeviceSession& Session() { return *session_; }

  private:
    // virtualDevice, if any, is plugged into services.
    ConnectedDevice(std::unique_ptr<midi::MidiDriver> services,
                    std::unique_ptr<VirtualDeviceConnector> virtualDevice,
                    std::unique_ptr<UsbInventory> usb);

    std::unique_ptr<midi::MidiDriver> ownedServices_;
    std::unique_ptr<VirtualDeviceConnector> ownedVirtualDevice_;
    std::unique_ptr<UsbInventory> ownedUsb_;
    std::unique_ptr<DeviceSession> session_;
};

}  // namespace tavrix::cli
