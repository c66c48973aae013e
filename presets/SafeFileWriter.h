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
// An existing target's permission bits are kept; a new file gets 0666 less the umask.
// On any failure the temporary is removed, the target is untouched and FileError carrying the
// failed call's errno is thrown.
void WriteFileSafely(const std::string& path, std::span<const uint8_t> content,
                     FileSystemCalls& calls = SystemFileCalls());

}  // namespace tavrix
