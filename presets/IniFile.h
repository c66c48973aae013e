// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>

namespace tavrix {

// Profile (INI) files as Windows' own profile functions read and write them: values are raw
// text (backslashes kept as they are; one pair of enclosing quotes is dropped when reading),
// lines end in CRLF or LF, section and key names match case-insensitively (ASCII), blanks
// around names and values are trimmed, and lines beginning with ';' are comments.

// The value of key in section; empty when the file, the section or the key does not exist.
// Never throws for a missing or unreadable file. A file that is not a regular file (a FIFO, a
// device, a socket) or is larger than 1 MiB counts as unreadable and is not read.
std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key);

// Sets key in section to value, keeping every other line of the file as it was (other
// sections, keys, comments and the file's line-end style). The key's value is replaced in
// place, or the key is added at the end of its section, or the section is added at the end of
// the file; a new file gets CRLF line ends. The file is replaced safely (see SafeFileWriter).
// Throws std::runtime_error("Unable to write to " + path) when the file cannot be written, and
// when it exists but cannot be read whole (see ReadIniString), so that no line of it is lost.
void WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);

}  // namespace tavrix
