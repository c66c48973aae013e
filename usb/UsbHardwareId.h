// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

// "USB\VID_xxxx&PID_xxxx" from the vendor and product id as the system reports them (sysfs
// gives lower-case hex, "5e3a"); the hex digits are written in upper case.
std::string UsbHardwareId(std::string_view idVendor, std::string_view idProduct);

// The same identifier from the kernel's PRODUCT property of a USB device ("5e3a/2b7c/100": vendor,
// product and release in hex without leading zeros), which a removal event still carries when
// the device's attributes are gone. Empty for a text of another form.
std::optional<std::string> UsbHardwareIdFromProduct(std::string_view product);

// True when the first prefix.size() characters of id equal prefix; a shorter id never matches.
bool HardwareIdHasPrefix(std::string_view id, std::string_view prefix);

}  // namespace tavrix
