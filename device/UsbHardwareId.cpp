/*
 * Builds a USB hardware id from vendor and product ids and tests ids against a prefix by exact,
 * case-sensitive comparison.
 */
#include "device/UsbHardwareId.h"

#include <algorithm>
#include <cctype>

namespace tavrix {

namespace {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    // toupper is defined only for values an unsigned char can hold, hence the lambda's parameter
    // type.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

}  // namespace

std::string UsbHardwareId(std::string_view idVendor, std::string_view idProduct) {
    return "USB\\VID_" + UpperCase(idVendor) + "&PID_" + UpperCase(idProduct);
}

bool HardwareIdHasPrefix(std::string_view id, std::string_view prefix) {
    return id.size() >= prefix.size() && id.substr(0, prefix.size()) == prefix;
}

}  // namespace tavrix
