// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>

#include "usb/UsbMonitor.h"

struct udev;
struct udev_monitor;

namespace tavrix {

// libudev's monitor of USB devices (subsystem "usb", device type "usb_device"), the events as
// udev has finished with them. A device is known by its PRODUCT property (see
// UsbHardwareIdFromProduct), which both the "add" and the "remove" event carry.
class UdevUsbMonitor final : public UsbMonitor {
  public:
    // Raises std::runtime_error when the monitor cannot be opened.
    explicit UdevUsbMonitor(std::string_view idPrefix);
    ~UdevUsbMonitor() override;
    UdevUsbMonitor(const UdevUsbMonitor&) = delete;
    UdevUsbMonitor& operator=(const UdevUsbMonitor&) = delete;

    int Fd() const override { return fd_; }
    bool TakeDeviceEvents() override;

  private:
    std::string prefix_;
    udev* context_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int fd_ = -1;
};

}  // namespace tavrix
