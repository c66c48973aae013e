// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "usb/UdevUsbMonitor.h"

#include <fcntl.h>
#include <libudev.h>

#include <memory>
#include <stdexcept>

#include "usb/UsbHardwareId.h"

namespace tavrix {

namespace {

// Listens to udev's events for USB devices and reports whether one concerned the device with the
// wanted prefix. The constructor opens context and monitor and makes the descriptor non-blocking;
// TakeDeviceEvents then drains the queue and judges each event by IsAbout.
struct DeviceDeleter {
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

// An event without a PRODUCT property, or with one of another form, counts as being about some
// other device.
bool IsAbout(udev_device* device, std::string_view prefix) {
    const char* product = udev_device_get_property_value(device, "PRODUCT");
    if (product == nullptr) return false;
    const std::optional<std::string> id = UsbHardwareIdFromProduct(product);
    return id && HardwareIdHasPrefix(*id, prefix);
}

}  // namespace

UdevUsbMonitor::UdevUsbMonitor(std::string_view idPrefix) : prefix_(idPrefix) {
    context_ = udev_new();
    if (context_ != nullptr) monitor_ = udev_monitor_new_from_netlink(context_, "udev");
    if (monitor_ == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        // The destructor does not run for an object whose constructor throws, so what was opened
        // so far is released here.
        if (monitor_ != nullptr) udev_monitor_unref(monitor_);
        if (context_ != nullptr) udev_unref(context_);
        throw std::runtime_error("The USB monitor (udev) cannot be opened");
    }
    fd_ = udev_monitor_get_fd(monitor_);
    // The window's thread reads until nothing waits; it must never block there.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

UdevUsbMonitor::~UdevUsbMonitor() {
    udev_monitor_unref(monitor_);
    udev_unref(context_);
}

bool UdevUsbMonitor::TakeDeviceEvents() {
    bool about = false;
    // Receiving gives null once nothing waits, which relies on the non-blocking descriptor.
    // Reading goes on after a match, as events left behind would keep the descriptor readable.
    while (udev_device* received = udev_monitor_receive_device(monitor_)) {
        std::unique_ptr<udev_device, DeviceDeleter> device(received);
        if (IsAbout(device.get(), prefix_)) about = true;
    }
    return about;
}

std::unique_ptr<UsbMonitor> MakeSystemUsbMonitor(std::string_view idPrefix) {
    return std::make_unique<UdevUsbMonitor>(idPrefix);
}

}  // namespace tavrix
