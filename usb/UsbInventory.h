// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <string_view>

namespace tavrix {

// Hardware identifier prefix of the device: its USB vendor and product id.
inline constexpr std::string_view kDeviceUsbIdPrefix = "USB\\VID_5E3A&PID_2B7C";

// The system's inventory of USB devices, as discovery asks it: is a device plugged in whose
// hardware identifier ("USB\VID_xxxx&PID_xxxx..." with upper-case hex) begins with the given
// characters. A shorter identifier never matches. Called on the window's thread; raises
// std::runtime_error with a readable text when the inventory cannot be read.
class UsbInventory {
  public:
    virtual ~UsbInventory() = default;
    virtual bool HasDeviceWithIdPrefix(std::string_view prefix) = 0;
};

// Answers every question the same way, for tests and for running on the virtual device.
class VirtualUsbInventory final : public UsbInventory {
  public:
    explicit VirtualUsbInventory(bool present) : present_(present) {}
    bool HasDeviceWithIdPrefix(std::string_view) override { return present_; }
    void SetPresent(bool present) { present_ = present; }

  private:
    bool present_;
};

// The system's own inventory (libudev where the build has it; without it, an inventory that
// finds nothing).
std::unique_ptr<UsbInventory> MakeSystemUsbInventory();

// The environment variable in which the user overrides what the programs' USB inventory says.
inline constexpr const char* kUsbInventoryVariable = "TAVRIX_Q7_USB";

// The inventory the program uses. A setting of kUsbInventoryVariable, "present" or "absent",
// overrides every answer; any other non-empty value raises std::runtime_error. Empty: present
// when the device is the built-in virtual one, else the system's inventory.
std::unique_ptr<UsbInventory> MakeUsbInventory(std::string_view setting, bool deviceIsVirtual);

}  // namespace tavrix
