// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cerrno>
#include <cstddef>
#include <optional>

#include "presets/FileSystemCalls.h"

namespace tavrix::testing {

// The system's calls, except that once armed, reading fails with EIO after a given number of
// bytes: a file that breaks off in the middle of its records, as a failing disk or a dropped
// network share does.
class ReadFailingFileCalls final : public FileSystemCalls {
  public:
    // Reads from now on fail once bytes were read; nothing: reads no longer fail.
    void FailReadsAfter(std::optional<std::size_t> bytes) {
        readable_ = bytes;
        read_ = 0;
    }

    int open(const char* path, int flags, mode_t mode) override {
        return real_.open(path, flags, mode);
    }
    ssize_t read(int fd, void* data, std::size_t size) override {
        if (!readable_) return real_.read(fd, data, size);
        if (read_ >= *readable_) {
            errno = EIO;
            return -1;
        }
        const ssize_t got = real_.read(fd, data, std::min(size, *readable_ - read_));
        if (got > 0) read_ += static_cast<std::size_t>(got);
        return got;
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

  private:
    FileSystemCalls& real_ = SystemFileCalls();
    std::optional<std::size_t> readable_;
    std::size_t read_ = 0;
};

}  // namespace tavrix::testing
