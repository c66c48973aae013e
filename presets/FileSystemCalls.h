#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tavrix {

// The POSIX calls the preset and settings files are read and written with, behind an interface
// so a test can make one of them fail or write short. Each returns what the POSIX call returns
// and leaves errno set on failure.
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
    virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
    virtual int ftruncate(int fd, off_t length) = 0;
    // fcntl(fd, F_SETFL, flags): the file status flags such as O_NONBLOCK.
    virtual int setStatusFlags(int fd, int flags) = 0;
};

// The real calls of the operating system. Stateless; one instance serves every thread.
FileSystemCalls& SystemFileCalls();

}  // namespace tavrix
