#pragma once

#include <string>
#include <string_view>

namespace tavrix {

// "USB\VID_xxxx&PID_xxxx" from the vendor and product id as the system reports them (sysfs
// gives lower-case hex, "5e3a"); the hex digits are written in upper case.
std::string UsbHardwareId(std::string_view idVendor, std::string_view idProduct);

// True when the first prefix.size() characters of id equal prefix; a shorter id never matches.
bool HardwareIdHasPrefix(std::string_view id, std::string_view prefix);

}  // namespace tavrix
