// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/SafeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "presets/FileError.h"
#include "presets/RegularFile.h"
#include "presets/Utf8Path.h"
#include "presets/WriterTemporaries.h"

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
    const std::string name = Utf8String(Utf8Path(target).filename());
    const auto pid = static_cast<unsigned long>(::getpid());
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        file.path = Utf8String(folder / Utf8Path(WriterTemporaryName(name, pid, attempt)));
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

// The first size bytes of the file at path, which a write in place is about to overwrite.
std::vector<uint8_t> ReadStart(FileSystemCalls& calls, const std::string& path, std::size_t size) {
    const RegularFile file(calls, path, O_RDONLY);
    std::vector<uint8_t> start(size);
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = calls.read(file.Descriptor(), start.data() + filled, size - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError(errno);
        if (got == 0) break;  // the file was cut meanwhile: less to put back
        filled += static_cast<std::size_t>(got);
    }
    start.resize(filled);
    return start;
}

// Puts the overwritten start back and gives the file its old length again, as far as the
// system lets it after a failure; what fails here cannot be helped.
void RestoreStart(FileSystemCalls& calls, int fd, std::span<const uint8_t> start, off_t length) {
    if (calls.lseek(fd, 0) != 0 || WriteAll(calls, fd, start) != 0) return;
    calls.ftruncate(fd, length);
    calls.fsync(fd);
}

// Rewrites the open target where no replacement can be made beside it: the user may write the
// preset but not its folder, and refusing that save would lose the user's edits. The file never
// holds less than its old content: the new bytes go over the old ones, the file is cut to the
// new length only once they are on the disk, and after a failed call the overwritten bytes are
// written back. A process killed part way leaves the new bytes over a part of the old ones.
void WriteInPlace(FileSystemCalls& calls, const std::string& path, RegularFile& target,
                  std::span<const uint8_t> content) {
    const int fd = target.Descriptor();
    const off_t oldLength = target.Status().st_size;
    const auto newLength = static_cast<off_t>(content.size());
    const std::vector<uint8_t> overwritten =
        ReadStart(calls, path, static_cast<std::size_t>(std::min(oldLength, newLength)));
    int error = WriteAll(calls, fd, content);
    if (error == 0 && calls.fsync(fd) != 0) error = errno;
    if (error == 0 && newLength < oldLength && calls.ftruncate(fd, newLength) != 0) error = errno;
    if (error != 0) {
        RestoreStart(calls, fd, overwritten, oldLength);
        target.Close();
        throw FileError(error);
    }
    // Every new byte is on the disk and the file holds exactly them: a failure of the cut's own
    // sync or of the close would wrongly tell the caller that the old content remained.
    if (newLength < oldLength) calls.fsync(fd);
    target.Close();
}

}  // namespace

void WriteFileSafely(const std::string& path, std::span<const uint8_t> content,
                     FileSystemCalls& calls) {
    // No file named: the temporary would land in the working folder and the rename fail.
    if (path.empty()) throw FileError(ENOENT);
    const std::string target = ResolveTarget(path);
    const std::unique_ptr<RegularFile> existing = OpenExistingTarget(calls, target);
    RemoveTemporariesOfEndedWriters(calls, FolderOf(target),
                                    Utf8String(Utf8Path(target).filename()));
    TemporaryFile file;
    if (const int error = CreateTemporaryBeside(calls, target, file)) {
        if (!existing || !FolderRefusesNewFiles(error)) throw FileError(error);
        WriteInPlace(calls, target, *existing, content);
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
