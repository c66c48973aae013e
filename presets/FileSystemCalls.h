// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <utility>

namespace tavrix {

// The owner and group as the system's file status holds them (Windows has no uid_t or gid_t).
using FileOwnerId = decltype(std::declval<struct stat>().st_uid);
using FileGroupId = decltype(std::declval<struct stat>().st_gid);

// The POSIX calls the preset and settings files are read and written with, behind an interface
// so a test can make one of them fail or write short. Each returns what the POSIX call returns
// and leaves errno set on failure. Paths are UTF-8 on every system. Files are always opened in
// binary mode: on Windows the implementation adds O_BINARY and replaces an existing target in
// rename(), as POSIX does.
class FileSystemCalls {
  public:
    virtual ~FileSystemCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t read(int fd, void* data, std::size_t size) = 0;
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
    virtual int stat(const char* path, struct stat* status) = 0;
    virtual int fstat(int fd, struct stat* status) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fchown(int fd, FileOwnerId owner, FileGroupId group) = 0;
    virtual int ftruncate(int fd, off_t length) = 0;
    // lseek(fd, offset, SEEK_SET): where the next read or write starts.
    virtual off_t lseek(int fd, off_t offset) = 0;
    // fcntl(fd, F_SETFL, flags): the file status flags such as O_NONBLOCK.
    virtual int setStatusFlags(int fd, int flags) = 0;
};

// Flags of open() that not every system has, with the value the system's calls give them.
extern const int kOpenNotInherited;    // O_CLOEXEC (Windows: O_NOINHERIT)
extern const int kOpenWithoutWaiting;  // O_NONBLOCK | O_NOCTTY (Windows has no FIFOs to wait on: 0)
extern const int kOpenFolder;          // O_DIRECTORY (Windows opens no folder as a file: 0)

// The real calls of the operating system. Stateless; one instance serves every thread.
FileSystemCalls& SystemFileCalls();

}  // namespace tavrix
