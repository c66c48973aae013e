// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/RegularFile.h"

#include <fcntl.h>

#include <cerrno>

#include "presets/FileError.h"

namespace tavrix {
namespace {

// 0 for a regular file, else the errno that refuses it.
int RefusalOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return 0;
    return S_ISDIR(status.st_mode) ? EISDIR : EACCES;
}

}  // namespace

RegularFile::RegularFile(FileSystemCalls& calls, const std::string& path, int access)
    : calls_(calls) {
    if (calls_.stat(path.c_str(), &status_) != 0) throw FileError(errno);
    if (const int refusal = RefusalOf(status_)) throw FileError(refusal);
    fd_ = calls_.open(path.c_str(), access | kOpenWithoutWaiting | kOpenNotInherited, 0);
    if (fd_ < 0) throw FileError(errno);
    int error = 0;
    if (calls_.fstat(fd_, &status_) != 0) {
        error = errno;
    } else {
        error = RefusalOf(status_);
    }
    // Only the open had to be non-blocking; reads and writes of a regular file wait as usual.
    if (error == 0 && calls_.setStatusFlags(fd_, 0) != 0) error = errno;
    if (error != 0) {
        Close();
        throw FileError(error);
    }
}

RegularFile::~RegularFile() {
    Close();
}

int RegularFile::Close() {
    if (fd_ < 0) return 0;
    const int fd = fd_;
    fd_ = -1;
    return calls_.close(fd) == 0 ? 0 : errno;
}

}  // namespace tavrix
