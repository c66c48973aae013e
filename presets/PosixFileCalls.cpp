// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/FileSystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace tavrix {
namespace {

// Hands each file operation straight to the operating system and returns its result, with errno as
// the call left it. Nothing is retried here: an interrupted call or a short read or write reaches
// the caller, which has to loop.
class PosixFileCalls final : public FileSystemCalls {
  public:
    int open(const char* path, int flags, mode_t mode) override {
        // Without the leading :: the name would find this member and call itself forever.
        return ::open(path, flags, mode);
    }
    ssize_t read(int fd, void* data, std::size_t size) override { return ::read(fd, data, size); }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        return ::write(fd, data, size);
    }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int rename(const char* from, const char* to) override { return std::rename(from, to); }
    int unlink(const char* path) override { return ::unlink(path); }
    int stat(const char* path, struct stat* status) override { return ::stat(path, status); }
    int fstat(int fd, struct stat* status) override { return ::fstat(fd, status); }
    int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int fchown(int fd, FileOwnerId owner, FileGroupId group) override {
        return ::fchown(fd, owner, group);
    }
    int ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
    off_t lseek(int fd, off_t offset) override { return ::lseek(fd, offset, SEEK_SET); }
    // F_SETFL replaces the status flags as a set, so passing 0 clears O_NONBLOCK.
    int setStatusFlags(int fd, int flags) override { return ::fcntl(fd, F_SETFL, flags); }
};

}  // namespace

const int kOpenNotInherited = O_CLOEXEC;
// O_NONBLOCK lets a read-only open of a FIFO return before a writer exists; O_NOCTTY keeps an
// opened terminal from becoming the controlling one.
const int kOpenWithoutWaiting = O_NONBLOCK | O_NOCTTY;
const int kOpenFolder = O_DIRECTORY;

FileSystemCalls& SystemFileCalls() {
    static PosixFileCalls calls;
    return calls;
}

}  // namespace tavrix
