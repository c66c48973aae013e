#include "presets/SafeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "presets/FileError.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any newly created file
constexpr int kTemporaryNameAttempts = 100;

// A symbolic link is followed, so that the file it names gets the new content and the link
// stays a link.
fs::path ResolveTarget(const std::string& path) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        fs::path resolved = fs::weakly_canonical(path, error);
        if (!error) return resolved;
    }
    return path;
}

std::optional<mode_t> ExistingPermissions(FileSystemCalls& calls, const fs::path& target) {
    struct stat status {};
    if (calls.stat(target.c_str(), &status) != 0) return std::nullopt;
    if (S_ISDIR(status.st_mode)) throw FileError(EISDIR);
    return status.st_mode & 07777;
}

// The temporary lives beside the target, so that rename() replaces the target atomically.
struct TemporaryFile {
    std::string path;
    int fd = -1;
};

TemporaryFile CreateTemporaryBeside(FileSystemCalls& calls, const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        TemporaryFile file;
        file.path = (folder / (stem + "." + std::to_string(attempt) + ".tmp")).string();
        file.fd =
            calls.open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (file.fd >= 0) return file;
        if (errno != EEXIST) throw FileError(errno);
    }
    throw FileError(EEXIST);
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

// Fills, syncs and closes the temporary; returns 0 or the errno of the first failed call.
// The descriptor is closed in every case.
int FillAndClose(FileSystemCalls& calls, TemporaryFile& file, std::span<const uint8_t> content,
                 std::optional<mode_t> permissions) {
    int error = 0;
    if (permissions && calls.fchmod(file.fd, *permissions) != 0) error = errno;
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
void SyncFolder(FileSystemCalls& calls, const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    calls.fsync(fd);
    calls.close(fd);
}

}  // namespace

void WriteFileSafely(const std::string& path, std::span<const uint8_t> content,
                     FileSystemCalls& calls) {
    const fs::path target = ResolveTarget(path);
    const std::optional<mode_t> permissions = ExistingPermissions(calls, target);
    TemporaryFile file = CreateTemporaryBeside(calls, target);
    int error = FillAndClose(calls, file, content, permissions);
    if (error == 0 && calls.rename(file.path.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        calls.unlink(file.path.c_str());
        throw FileError(error);
    }
    SyncFolder(calls, target);
}

}  // namespace tavrix
