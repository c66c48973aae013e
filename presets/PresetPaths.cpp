// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/PresetPaths.h"

#include <filesystem>

namespace tavrix {
namespace {

constexpr std::string_view kPresetExtension = ".cus";
// Windows takes a backslash between folders as well as '/'; elsewhere it is part of a name.
constexpr std::string_view kFolderSeparators =
    std::filesystem::path::preferred_separator == '\\' ? "/\\" : "/";

// Position where the file name starts: after the last folder separator.
std::size_t FileNameStart(std::string_view path) {
    const std::size_t separator = path.find_last_of(kFolderSeparators);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// Length of the path without the file name's extension (the part from its last full stop on).
std::size_t LengthWithoutExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot < FileNameStart(path) ? path.size() : dot;
}

}  // namespace

std::string WithPresetExtension(std::string_view path) {
    std::string result(path.substr(0, LengthWithoutExtension(path)));
    result += kPresetExtension;
    return result;
}

std::string FileNameOf(std::string_view path) {
    return std::string(path.substr(FileNameStart(path)));
}

std::string PresetDisplayName(std::string_view path) {
    const std::size_t start = FileNameStart(path);
    return std::string(path.substr(start, LengthWithoutExtension(path) - start));
}

}  // namespace tavrix
