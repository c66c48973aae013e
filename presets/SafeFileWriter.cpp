// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/SafeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "presets/FileError.h"
#include "presets/RegularFile.h"
#include "presets/Utf8Path.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any newly created file
constexpr int kTemporaryNameAttempts = 100;

// A symbolic link is followed, so that the file it names gets the new content and the link
// stays a link.
std::string ResolveTarget(const std::string& path) {
    const fs::path target = Utf8Path(path);
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error) return Utf8String(resolved);
    }
    return path;
}

fs::path FolderOf(const std::string& target) {
    const fs::path path = Utf8Path(target);
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The target opened for writing, or nothing when no file is there yet. Opening it checks, as
// the kernel checks a truncating open, that the caller may write it (a read-only file is "File
// access denied" although its folder would take the replacement), and refuses anything but a
// regular file.
std::unique_ptr<RegularFile> OpenExistingTarget(FileSystemCalls& calls, const std::string& target) {
    struct stat status {};
    if (calls.stat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) return nullptr;
        throw FileError(errno);
    }
    return std::make_unique<RegularFile>(calls, target, O_WRONLY);
}

// The temporary lives beside the target, so that rename() replaces the target atomically.
struct TemporaryFile {
    std::string path;
    int fd = -1;
};

// Returns 0 and the open temporary, or the errno that kept it from being created.
int CreateTemporaryBeside(FileSystemCalls& calls, const std::string& target, TemporaryFile& file) {
    const fs::path folder = FolderOf(target);
    const std::string stem =
        "." + Utf8String(Utf8Path(target).filename()) + "." + std::to_string(::getpid());
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        file.path = Utf8String(folder / Utf8Path(stem + "." + std::to_string(attempt) + ".tmp"));
        file.fd = calls.open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenNotInherited,
                             kNewFileMode);
        if (file.fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Returns 0 when every byte was written, else the errno of the failure. A write that makes no
// progress counts as an I/O error rather than looping for ever.
int WriteAll(FileSystemCalls& calls, int fd, std::span<const uint8_t> content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = calls.write(fd, content.data() + done, content.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Gives the temporary the owner and group of the file it replaces, as far as the process may:
// anyone may keep their own files' owner and give them a group they belong to; only a
// privileged process may give a file away. What cannot be kept is not an error.
void KeepOwnership(FileSystemCalls& calls, int fd, const struct stat& replaced) {
    if (calls.fchown(fd, replaced.st_uid, replaced.st_gid) == 0) return;
    calls.fchown(fd, static_cast<FileOwnerId>(-1), replaced.st_gid);
}

// Fills, syncs and closes the temporary; returns 0 or the errno of the first failed call.
// The descriptor is closed in every case. The permission bits are set after the owner, whose
// change may clear the set-user-ID and set-group-ID bits.
int FillAndClose(FileSystemCalls& calls, TemporaryFile& file, std::span<const uint8_t> content,
                 const RegularFile* replaced) {
    int error = 0;
    if (replaced) {
        KeepOwnership(calls, file.fd, replaced->Status());
        if (calls.fchmod(file.fd, replaced->Status().st_mode & 07777) != 0) error = errno;
    }
    if (error == 0) error = WriteAll(calls, file.fd, content);
    if (error == 0 && calls.fsync(file.fd) != 0) error = errno;
    const int fd = file.fd;
    file.fd = -1;
    // close() releases the descriptor even when it reports an error, so it is never retried.
    if (calls.close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Makes the rename itself durable. Its failure is not reported: the target already holds the
// complete new content, and an error would wrongly tell the caller that the old one remained.
// Where a folder cannot be opened (Windows), the rename itself was written through.
void SyncFolder(FileSystemCalls& calls, const std::string& target) {
    const int fd = calls.open(Utf8String(FolderOf(target)).c_str(),
                              O_RDONLY | kOpenFolder | kOpenNotInherited, 0);
    if (fd < 0) return;
    calls.fsync(fd);
    calls.close(fd);
}

// The folder refuses new files while the file in it may still be written: its permission bits
// or attributes (EACCES, EPERM), not a full or read-only disk, which would fail a write in place
// as well.
bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM;
}

// Truncates and rewrites the open target, so a failure part way leaves it empty or holding a
// part of the new content. Used only where no replacement can be made beside it: the user may
// write the preset but not its folder, and refusing that save would lose the user's edits where
// a plain truncating write succeeds.
void WriteInPlace(FileSystemCalls& calls, RegularFile& target, std::span<const uint8_t> content) {
    int error = calls.ftruncate(target.Descriptor(), 0) == 0 ? 0 : errno;
    if (error == 0) error = WriteAll(calls, target.Descriptor(), content);
    if (error == 0 && calls.fsync(target.Descriptor()) != 0) error = errno;
    const int closeError = target.Close();
    if (error == 0) error = closeError;
    if (error != 0) throw FileError(error);
}

}  // namespace

void WriteFileSafely(const std::string& path, std::span<const uint8_t> content,
                     FileSystemCalls& calls) {
    // No file named: the temporary would land in the working folder and the rename fail.
    if (path.empty()) throw FileError(ENOENT);
    const std::string target = ResolveTarget(path);
    const std::unique_ptr<RegularFile> existing = OpenExistingTarget(calls, target);
    TemporaryFile file;
    if (const int error = CreateTemporaryBeside(calls, target, file)) {
        if (!existing || !FolderRefusesNewFiles(error)) throw FileError(error);
        WriteInPlace(calls, *existing, content);
        return;
    }
    int error = FillAndClose(calls, file, content, existing.get());
    // Windows replaces no file that is open; its status was taken when it was opened.
    if (existing) existing->Close();
    if (error == 0 && calls.rename(file.path.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        calls.unlink(file.path.c_str());
        throw FileError(error);
    }
    SyncFolder(calls, target);
}

}  // namespace tavrix
