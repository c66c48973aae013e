// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "usb/UsbHardwareId.h"

#include <algorithm>
#include <cctype>

namespace tavrix {

namespace {

// Builds hardware identifiers in one spelling, whether the ids come as separate attributes or
// inside a PRODUCT text, so that a plain prefix comparison can serve both. The PRODUCT path pads
// each id to four digits and then joins the attribute path in UsbHardwareId.
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// One id of a PRODUCT property: one to four hex digits, written with four.
std::optional<std::string> FourHexDigits(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    const bool hex = std::all_of(digits.begin(), digits.end(),
                                 [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!hex) return std::nullopt;
    // Pads on the left, so "5e" becomes "005e".
    return std::string(4 - digits.size(), '0') + std::string(digits);
}

}  // namespace

std::optional<std::string> UsbHardwareIdFromProduct(std::string_view product) {
    const std::size_t first = product.find('/');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = product.find('/', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::optional<std::string> vendor = FourHexDigits(product.substr(0, first));
    // For "5e3a/2b7c/100" the slashes are at 4 and 9, so the model is the 4 characters from 5 on.
    // The release behind the second slash is not looked at.
    const std::optional<std::string> model =
        FourHexDigits(product.substr(first + 1, second - first - 1));
    if (!vendor || !model) return std::nullopt;
    return UsbHardwareId(*vendor, *model);
}

std::string UsbHardwareId(std::string_view idVendor, std::string_view idProduct) {
    return "USB\\VID_" + UpperCase(idVendor) + "&PID_" + UpperCase(idProduct);
}

// The comparison is case-sensitive, so a prefix must have its hex digits in upper case. An empty
// prefix matches any id.
bool HardwareIdHasPrefix(std::string_view id, std::string_view prefix) {
    return id.size() >= prefix.size() && id.substr(0, prefix.size()) == prefix;
}

}  // namespace tavrix
