// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "usb/UdevUsbInventory.h"

#include <libudev.h>

#include <memory>
#include <stdexcept>

#include "usb/UsbHardwareId.h"

namespace tavrix {

namespace {

// Answers whether a USB device whose hardware identifier starts with a given prefix is present, by
// scanning udev's devices and building each identifier from two attributes. Context, enumeration
// and devices are reference-counted libudev objects, held in smart pointers so that they are
// released on the throwing paths too. Nothing is kept from one question to the next.
struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

using UdevPtr = std::unique_ptr<udev, UdevDeleter>;
using EnumeratePtr = std::unique_ptr<udev_enumerate, UdevDeleter>;
using DevicePtr = std::unique_ptr<udev_device, UdevDeleter>;

// A missing attribute comes back as null, from which a string_view must not be built, so it
// becomes an empty text. The view points into memory owned by the device and must not outlive it.
std::string_view AttributeOf(udev_device* device, const char* name) {
    const char* value = udev_device_get_sysattr_value(device, name);
    return value != nullptr ? value : "";
}

}  // namespace

bool UdevUsbInventory::HasDeviceWithIdPrefix(std::string_view prefix) {
    UdevPtr context(udev_new());
    if (!context) throw std::runtime_error("The USB inventory (udev) cannot be opened");
    EnumeratePtr enumerate(udev_enumerate_new(context.get()));
    // The filters must be added before the scan, which applies them. Both have to hold: the
    // subsystem alone would also let through the interfaces of each device, which have a DEVTYPE
    // of their own.
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "usb") < 0 ||
        udev_enumerate_add_match_property(enumerate.get(), "DEVTYPE", "usb_device") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        throw std::runtime_error("The USB inventory (udev) cannot be read");
    }
    bool found = false;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        DevicePtr device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) continue;  // unplugged while we looked
        const std::string id = UsbHardwareId(AttributeOf(device.get(), "idVendor"),
                                             AttributeOf(device.get(), "idProduct"));
        // With the attributes "5e3a" and "2b7c" the id is "USB\VID_5E3A&PID_2B7C". The loop runs
        // to the end of the list even after a match.
        if (HardwareIdHasPrefix(id, prefix)) found = true;
    }
    return found;
}

std::unique_ptr<UsbInventory> MakeSystemUsbInventory() {
    return std::make_unique<UdevUsbInventory>();
}

}  // namespace tavrix
