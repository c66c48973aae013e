// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/FileError.h"

#include <cerrno>

namespace tavrix {

// Turns an errno value into a short text and carries both in an exception. Several codes share one
// text, so the number is kept for callers that must tell them apart, as ReadFileText does with
// ENOENT.
std::string FileErrorText(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
            return "File not found";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return "File access denied";
        case ENOSPC:
#ifdef EDQUOT  // no disk quotas on Windows
        case EDQUOT:
#endif
            return "Disk full";
        default:
            return "I/O error " + std::to_string(errnoValue);
    }
}

FileError::FileError(int errnoValue)
    : std::runtime_error(FileErrorText(errnoValue)), errno_(errnoValue) {}

}  // namespace tavrix
