// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string>

#include "presets/FileSystemCalls.h"

namespace tavrix {
namespace {

// The path in UTF-16 for the wide calls: the narrow ones would read the UTF-8 bytes in the
// ANSI code page, and a user folder such as "Jörg" would not be found. Nothing for text that
// is not UTF-8.
std::optional<std::wstring> WidePath(const char* path) {
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length) !=
        length) {
        return std::nullopt;
    }
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

int Fail(int error) {
    errno = error;
    return -1;
}

// The errno of a failed Windows call, for the same texts as the C run-time's failures.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_CURRENT_DIRECTORY:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        default:
            return EIO;
    }
}

int FailWithLastError() {
    return Fail(ErrnoOf(::GetLastError()));
}

// The C run-time's 64-bit status in the POSIX form the callers read.
int CopyStatus(const struct _stat64& from, struct stat* to) {
    if (from.st_size > LONG_MAX) return Fail(EOVERFLOW);
    *to = {};
    to->st_dev = from.st_dev;
    to->st_ino = from.st_ino;
    to->st_mode = from.st_mode;
    to->st_nlink = from.st_nlink;
    to->st_uid = from.st_uid;
    to->st_gid = from.st_gid;
    to->st_rdev = from.st_rdev;
    to->st_size = static_cast<_off_t>(from.st_size);
    to->st_atime = static_cast<time_t>(from.st_atime);
    to->st_mtime = static_cast<time_t>(from.st_mtime);
    to->st_ctime = static_cast<time_t>(from.st_ctime);
    return 0;
}

// Whether an open with these flags would write an existing file: an exclusive create never
// opens one.
bool WritesExistingFile(int flags) {
    return (flags & (_O_WRONLY | _O_RDWR)) != 0 && (flags & _O_EXCL) == 0;
}

bool IsReadOnlyFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The C run-time counts bytes in an int.
unsigned int ChunkOf(std::size_t size) {
    return static_cast<unsigned int>(size > INT_MAX ? INT_MAX : size);
}

class WindowsFileCalls final : public FileSystemCalls {
  public:
    // Always binary: text mode would write every "\n" as "\r\n" and end a read at byte 0x1A.
    // Windows lets no one write a read-only file, administrators neither; Wine run by root
    // leaves that to the POSIX permission bits, which do not bind root, so it is checked here.
    int open(const char* path, int flags, mode_t mode) override {
        const auto wide = WidePath(path);
        if (!wide) return Fail(EINVAL);
        if (WritesExistingFile(flags) && IsReadOnlyFile(*wide)) return Fail(EACCES);
        return ::_wopen(wide->c_str(), flags | _O_BINARY, mode & (_S_IREAD | _S_IWRITE));
    }
    ssize_t read(int fd, void* data, std::size_t size) override {
        return ::_read(fd, data, ChunkOf(size));
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        return ::_write(fd, data, ChunkOf(size));
    }
    int fsync(int fd) override { return ::_commit(fd); }
    int close(int fd) override { return ::_close(fd); }
    // rename() of the C run-time refuses to replace an existing file; the write-through flag
    // returns only when the move is on the disk, as the folder sync does on POSIX.
    int rename(const char* from, const char* to) override {
        const auto wideFrom = WidePath(from);
        const auto wideTo = WidePath(to);
        if (!wideFrom || !wideTo) return Fail(EINVAL);
        if (!::MoveFileExW(wideFrom->c_str(), wideTo->c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return FailWithLastError();
        }
        return 0;
    }
    int unlink(const char* path) override {
        const auto wide = WidePath(path);
        return wide ? ::_wunlink(wide->c_str()) : Fail(EINVAL);
    }
    int stat(const char* path, struct stat* status) override {
        const auto wide = WidePath(path);
        if (!wide) return Fail(ENOENT);
        struct _stat64 status64 {};
        if (::_wstat64(wide->c_str(), &status64) != 0) return -1;
        return CopyStatus(status64, status);
    }
    int fstat(int fd, struct stat* status) override {
        struct _stat64 status64 {};
        if (::_fstat64(fd, &status64) != 0) return -1;
        return CopyStatus(status64, status);
    }
    // The one permission a Windows file has is whether it may be written: the read-only
    // attribute.
    int fchmod(int fd, mode_t mode) override {
        const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
        if (handle == INVALID_HANDLE_VALUE) return Fail(EBADF);
        FILE_BASIC_INFO info{};
        if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) {
            return FailWithLastError();
        }
        const DWORD readOnly = (mode & _S_IWRITE) != 0 ? 0 : FILE_ATTRIBUTE_READONLY;
        info.FileAttributes = (info.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) | readOnly;
        if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (!::SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info)) {
            return FailWithLastError();
        }
        return 0;
    }
    // A new file belongs to its creator and takes the folder's access rules; there is no owner
    // or group to hand on.
    int fchown(int, FileOwnerId, FileGroupId) override { return Fail(ENOSYS); }
    int ftruncate(int fd, off_t length) override {
        const errno_t error = ::_chsize_s(fd, length);
        return error == 0 ? 0 : Fail(error);
    }
    off_t lseek(int fd, off_t offset) override { return ::_lseek(fd, offset, SEEK_SET); }
    // Descriptors have no status flags here, and the open set none.
    int setStatusFlags(int, int flags) override { return flags == 0 ? 0 : Fail(EINVAL); }
};

}  // namespace

const int kOpenNotInherited = _O_NOINHERIT;
const int kOpenWithoutWaiting = 0;
const int kOpenFolder = 0;

FileSystemCalls& SystemFileCalls() {
    static WindowsFileCalls calls;
    return calls;
}

}  // namespace tavrix
