// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>

namespace tavrix {

// The path with its file name's extension replaced by ".cus": the part from the last full
// stop of the file name on is replaced, a name without a full stop gets ".cus" appended.
// A full stop in a folder name does not count. "/a/backup.txt" and "/a/backup" both give
// "/a/backup.cus". Paths are UTF-8; on Windows a backslash separates folders as '/' does.
std::string WithPresetExtension(std::string_view path);

// The file name without its folder: "/sets/live set.cus" gives "live set.cus".
std::string FileNameOf(std::string_view path);

// The file name without its folder and extension, as the preset label shows it:
// "/sets/live set.cus" gives "live set".
std::string PresetDisplayName(std::string_view path);

}  // namespace tavrix
