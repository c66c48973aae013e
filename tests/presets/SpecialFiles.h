// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

// FIFOs, sockets and device nodes for the tests of readers and writers that must refuse them.
// POSIX only: Windows has none of them among its files.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace tavrix::testing {

enum class SpecialFile { Fifo, Socket, CharacterDevice };
inline constexpr SpecialFile kSpecialFiles[] = {SpecialFile::Fifo, SpecialFile::Socket,
                                                SpecialFile::CharacterDevice};

inline const char* NameOf(SpecialFile kind) {
    switch (kind) {
        case SpecialFile::Fifo:
            return "FIFO";
        case SpecialFile::Socket:
            return "socket";
        case SpecialFile::CharacterDevice:
            return "character device";
    }
    return "?";
}

// The kind of file at path, links not followed: S_IFREG, S_IFIFO, S_IFCHR, S_IFSOCK, S_IFLNK...
inline mode_t FileTypeOf(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & S_IFMT;
}

inline void MakeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
}

// A listening-free Unix socket bound at path; the node stays after the descriptor is closed.
inline void MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    if (!bound) throw std::runtime_error("cannot bind a socket at " + path);
}

// A character device node with the numbers of /dev/null, made in the test's own folder so that
// a writer that replaces it harms nothing of the system. Returns false where nodes cannot be
// made (without the right to create devices).
inline bool MakeNullDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

// Makes a file of that kind at path; false when this process may not make one.
inline bool MakeSpecialFile(SpecialFile kind, const std::string& path) {
    switch (kind) {
        case SpecialFile::Fifo:
            MakeFifo(path);
            return true;
        case SpecialFile::Socket:
            MakeSocket(path);
            return true;
        case SpecialFile::CharacterDevice:
            return MakeNullDevice(path);
    }
    return false;
}

// A FIFO whose writing end a thread of its own opens and closes again, over and over, so that a
// reader that opens the FIFO blocking is released and then reads the end of the file instead of
// waiting for ever. The thread reaches the FIFO through a descriptor that counts as neither end,
// so it keeps releasing readers of that FIFO even after a writer replaced its name. The
// destructor holds a reading end open while it stops the thread, which releases its last open.
class FifoWithWriter {
  public:
    explicit FifoWithWriter(const std::string& path) {
        MakeFifo(path);
        handle_ = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        if (handle_ < 0) throw std::runtime_error("cannot reach the FIFO");
        reopen_ = "/proc/self/fd/" + std::to_string(handle_);
        writer_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(reopen_.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd < 0) return;
                ::close(fd);
            }
        });
    }
    ~FifoWithWriter() {
        stop_ = true;
        const int reader = ::open(reopen_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (reader >= 0) ::close(reader);
        ::close(handle_);
    }
    FifoWithWriter(const FifoWithWriter&) = delete;
    FifoWithWriter& operator=(const FifoWithWriter&) = delete;

  private:
    int handle_ = -1;
    std::string reopen_;
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

}  // namespace tavrix::testing
