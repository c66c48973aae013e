// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <sys/stat.h>

#include <string>

#include "presets/FileSystemCalls.h"

namespace tavrix {

// An open descriptor of an existing regular file, closed when the object goes. Preset and
// settings files are only ever regular files: a FIFO would block the opening thread until some
// other process opens its other end, a device can deliver data without end or act on being
// opened, and a writer must not put a file in the place of either.
class RegularFile {
  public:
    // Opens the file at path (links followed) with access O_RDONLY or O_WRONLY, never creating
    // or truncating it. A folder, FIFO, socket or device is refused with FileError "File access
    // denied" before it is opened; the open itself does not block, and the type is checked again
    // on the open descriptor in case the name was replaced in between. Other failures throw
    // FileError with the call's errno ("File not found" when nothing is there).
    RegularFile(FileSystemCalls& calls, const std::string& path, int access);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    int Descriptor() const { return fd_; }
    // The file's type, permission bits, owner, group and size when it was opened.
    const struct stat& Status() const { return status_; }

    // Closes the descriptor now; returns 0 or the errno of the failed close. The descriptor is
    // released in either case.
    int Close();

  private:
    FileSystemCalls& calls_;
    int fd_ = -1;
    struct stat status_ {};
};

}  // namespace tavrix
