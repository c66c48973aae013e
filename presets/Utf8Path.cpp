// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/Utf8Path.h"

#include <cerrno>

#include "presets/FileError.h"

namespace tavrix {

// Carries paths between UTF-8 strings and std::filesystem by way of char8_t text, which the
// library reads as UTF-8 on every system.
std::filesystem::path Utf8Path(std::string_view utf8) {
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::filesystem::filesystem_error&) {
        throw FileError(EINVAL);
    }
}

std::string Utf8String(const std::filesystem::path& path) {
    // char8_t text does not convert to std::string, so the bytes are copied unchanged.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace tavrix
