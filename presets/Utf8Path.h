// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrix {

// Paths are UTF-8 strings throughout the program. std::filesystem reads a plain string in the
// system's narrow encoding, which on Windows is the ANSI code page, not UTF-8: every path goes
// to and comes from std::filesystem through these two.

// Throws FileError (EINVAL, "I/O error 22") for text the system cannot take as a path.
std::filesystem::path Utf8Path(std::string_view utf8);

std::string Utf8String(const std::filesystem::path& path);

}  // namespace tavrix
