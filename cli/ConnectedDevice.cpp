// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/ConnectedDevice.h"

#include <utility>

#include "midi/virtual/VirtualMidiDriver.h"

namespace tavrix::cli {

// Opens a MIDI system, plugs a virtual device into it when it is the virtual one, picks the USB
// inventory to match, and builds the session on top. Each step needs the one before it, and the
// finished object takes ownership of all of them.
std::unique_ptr<ConnectedDevice> ConnectedDevice::Open(std::optional<midi::MidiBackend> backend,
                                                       const DeviceSettings& settings) {
    std::unique_ptr<midi::MidiDriver> services =
        midi::OpenMidiDriver(backend ? backend : midi::NamedMidiBackend(settings.midiBackend))
            .driver;
    std::unique_ptr<VirtualDeviceConnector> virtualDevice;
    // Goes by the type of the driver that was opened, not by the name asked for, so a virtual
    // system chosen by default is recognised too.
    if (auto* virtualServices = dynamic_cast<midi::VirtualMidiDriver*>(services.get())) {
        virtualDevice = std::make_unique<VirtualDeviceConnector>(*virtualServices);
    }
    std::unique_ptr<UsbInventory> usb =
        MakeUsbInventory(settings.usbInventory, virtualDevice != nullptr);
    return std::unique_ptr<ConnectedDevice>(
        new ConnectedDevice(std::move(services), std::move(virtualDevice), std::move(usb)));
}

// The owned pointers stay null here, so destruction ends the session alone.
ConnectedDevice::ConnectedDevice(midi::MidiDriver& services, UsbInventory& usb)
    : session_(std::make_unique<DeviceSession>(services, usb)) {}

ConnectedDevice::ConnectedDevice(std::unique_ptr<midi::MidiDriver> services,
                                 std::unique_ptr<VirtualDeviceConnector> virtualDevice,
                                 std::unique_ptr<UsbInventory> usb)
    : ownedServices_(std::move(services)),
      ownedVirtualDevice_(std::move(virtualDevice)),
      ownedUsb_(std::move(usb)),
      session_(std::make_unique<DeviceSession>(*ownedServices_, *ownedUsb_)) {}

}  // namespace tavrix::cli
