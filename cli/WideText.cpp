// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/WideText.h"

#include <windows.h>

#include <climits>

namespace tavrix::cli {
namespace {

// The Windows calls take an int length, where -1 means text ending in a null. The cap keeps a huge
// size from turning negative.
int LengthOf(std::size_t size) {
    return static_cast<int>(size > INT_MAX ? INT_MAX : size);
}

}  // namespace

std::string Utf8FromWide(std::wstring_view wide) {
    // The system call treats a length of 0 as an error, so empty text returns early.
    if (wide.empty()) return {};
    const int length = LengthOf(wide.size());
    // The first call only measures and the second fills the string. With an explicit length no
    // terminator is counted. A failed measurement returns 0 and gives an empty string.
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length = LengthOf(utf8.size());
    // Here the size counts wchar_t units, not bytes, as std::wstring does.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
    return wide;
}

}  // namespace tavrix::cli
