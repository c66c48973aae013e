// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "presets/FileSystemCalls.h"

namespace tavrix {

// Replaces the file at path with content so that the file holds either its old content or the
// complete new one, never a part: the content goes to a temporary file in the same folder,
// every byte written (short writes are continued, a write that makes no progress fails), synced
// and closed with the results checked, then renamed over the target and the folder synced.
// A symbolic link is followed and stays a link. An existing target must be a regular file the
// caller may open for writing: anything else (a folder, FIFO, socket or device, a read-only file)
// is refused with FileError "File access denied" as a truncating open would refuse it, before
// anything is created. The replacement keeps the target's permission bits and, as far as the
// process may set them, its owner and group; a new file gets 0666 less the umask.
// Temporaries that saves of the same file left behind when their process was killed are removed
// first (see RemoveTemporariesOfEndedWriters).
// On any failure the temporary is removed, the target is untouched and FileError carrying the
// failed call's errno is thrown. An empty path is "File not found" and touches no folder.
// Where the folder refuses new files (EACCES, EPERM) but the target may be read and written, the
// target is written in place instead: the new bytes over the old ones, cut to the new length
// once they are on the disk, the old bytes written back after a failure; only a process killed
// part way can then leave a mix of both, never less than the old length.
void WriteFileSafely(const std::string& path, std::span<const uint8_t> content,
                     FileSystemCalls& calls = SystemFileCalls());

}  // namespace tavrix
