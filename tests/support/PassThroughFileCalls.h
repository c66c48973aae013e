// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "presets/FileSystemCalls.h"

namespace tavrix::test_support {

// The system's file calls, each one forwarded as it is: a fault-injecting fake derives from it
// and overrides only the calls it breaks.
class PassThroughFileCalls : public FileSystemCalls {
  public:
    int open(const char* path, int flags, mode_t mode) override {
        return real_.open(path, flags, mode);
    }
    ssize_t read(int fd, void* data, std::size_t size) override {
        return real_.read(fd, data, size);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        return real_.write(fd, data, size);
    }
    int fsync(int fd) override { return real_.fsync(fd); }
    int close(int fd) override { return real_.close(fd); }
    int rename(const char* from, const char* to) override { return real_.rename(from, to); }
    int unlink(const char* path) override { return real_.unlink(path); }
    int stat(const char* path, struct stat* status) override { return real_.stat(path, status); }
    int fstat(int fd, struct stat* status) override { return real_.fstat(fd, status); }
    int fchmod(int fd, mode_t mode) override { return real_.fchmod(fd, mode); }
    int fchown(int fd, FileOwnerId owner, FileGroupId group) override {
        return real_.fchown(fd, owner, group);
    }
    int ftruncate(int fd, off_t length) override { return real_.ftruncate(fd, length); }
    off_t lseek(int fd, off_t offset) override { return real_.lseek(fd, offset); }
    int setStatusFlags(int fd, int flags) override { return real_.setStatusFlags(fd, flags); }

  protected:
    FileSystemCalls& real_ = SystemFileCalls();
};

}  // namespace tavrix::test_support
