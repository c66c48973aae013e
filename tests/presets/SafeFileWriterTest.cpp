// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>

#include "presets/FileError.h"
#include "presets/PresetFile.h"
#include "presets/PresetRecord.h"
#include "tests/presets/FileBytes.h"
#include "tests/presets/UnprivilegedThread.h"
#include "tests/support/PassThroughFileCalls.h"
#include "tests/support/TemporaryFolder.h"
#ifndef _WIN32
#include "tests/presets/SpecialFiles.h"
#endif

namespace tavrix {
namespace {

using testing::ReadBytes;
using testing::RunUnprivileged;
using testing::TemporaryFolder;
using testing::WriteBytes;

// What a close reports when the data it flushed no longer fits: a full disk, or on NFS the
// user's quota.
#ifdef EDQUOT
constexpr int kLostWriteErrno = EDQUOT;
#else
// Stands in where the system has no EDQUOT; the failing close must read "Disk full" with either
// value.
constexpr int kLostWriteErrno = ENOSPC;
#endif

// The step of a save that FaultyFileCalls lets fail. Fsync and FsyncFolder are the same system
// call, told apart by the descriptor passed to it.
enum class Call { None, OpenTemporary, Fchmod, Write, Fsync, Close, Rename, FsyncFolder };

// The system's calls, except that the chosen one fails with the chosen errno, and writes can be
// made short (at most writeLimit bytes each) or return 0.
class FaultyFileCalls final : public test_support::PassThroughFileCalls {
  public:
    // With None no call fails by choice, but writeLimit and writeReturnsZero still apply.
    Call failing = Call::None;
    int failErrno = EIO;
    int failingWriteNumber = 1;  // which write() fails, counted from 1
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max();
    bool writeReturnsZero = false;
    // Counts attempts, the failed ones included, so 0 means that nothing was even tried.
    int opens = 0;

    int open(const char* path, int flags, mode_t mode) override {
        ++opens;
        // Where kOpenFolder is 0 no open counts as a folder's: folderFd_ stays -1, and a sync of
        // any open descriptor is then taken for a file's.
        const bool folder = kOpenFolder != 0 && (flags & kOpenFolder) != 0;
        // O_CREAT marks the open that makes the temporary; opens without it still reach the
        // system.
        if ((flags & O_CREAT) != 0 && failing == Call::OpenTemporary) return Fail();
        const int fd = real_.open(path, flags, mode);
        if (folder) folderFd_ = fd;
        return fd;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        ++writes_;
        // With failingWriteNumber 2 and writeLimit 2000, the first call stores 2000 of 4536 bytes
        // and the second fails, which leaves a partly filled temporary to clean up.
        if (failing == Call::Write && writes_ == failingWriteNumber) return Fail();
        // 0 is no error and sets no errno. A writer that just tried again would loop for ever, so
        // it has to give up by itself.
        if (writeReturnsZero) return 0;
        return real_.write(fd, data, std::min(size, writeLimit));
    }
    int fsync(int fd) override {
        const bool folder = fd == folderFd_;
        if (failing == (folder ? Call::FsyncFolder : Call::Fsync)) return Fail();
        return real_.fsync(fd);
    }
    int close(int fd) override {
        // The descriptor is really closed before the failure is reported, so a failing case leaks
        // none. Linux too releases it when close returns an error.
        const int result = real_.close(fd);
        // The folder's close is let through, so that the failure falls on a file whose data was
        // written.
        return failing == Call::Close && fd != folderFd_ ? Fail() : result;
    }
    int rename(const char* from, const char* to) override {
        return failing == Call::Rename ? Fail() : real_.rename(from, to);
    }
    int fchmod(int fd, mode_t mode) override {
        return failing == Call::Fchmod ? Fail() : real_.fchmod(fd, mode);
    }

  private:
    int Fail() const {
        // The writer learns the cause from errno, which is set right before the -1 so that no
        // other call can change it.
        errno = failErrno;
        return -1;
    }

    int writes_ = 0;
    // The folder opened last, or -1, which no open file has.
    int folderFd_ = -1;
};

// Byte i is seed + 7 * i modulo 256: seed 1 gives 1, 8, 15 and seed 99 gives 99, 106, 113.
// Contents with different seeds differ at every position, so each byte tells which content it came
// from.
std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// Names that start with a dot are included, as the writer's temporaries do, so comparing the set
// finds any that stayed behind.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(SafeFileWriterTest, FailedCallLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        Call failing;
        int failErrno;
        int failingWriteNumber;
        std::size_t writeLimit;
        bool writeReturnsZero;
        const char* text;
    };
    constexpr auto kAll = std::numeric_limits<std::size_t>::max();
    // The last column is the text that the errno must turn into: ENOSPC is "Disk full", EPERM
    // "File access denied", and others are told by number, 5 for EIO and 18 for EXDEV. A write
    // without progress has no errno of its own and is told as 5.
    const Case cases[] = {
        {"no room for the temporary", Call::OpenTemporary, ENOSPC, 1, kAll, false, "Disk full"},
        {"permissions cannot be kept", Call::Fchmod, EPERM, 1, kAll, false, "File access denied"},
        {"first write fails", Call::Write, ENOSPC, 1, kAll, false, "Disk full"},
        {"short write, then the disk is full", Call::Write, ENOSPC, 2, 2000, false, "Disk full"},
        {"write makes no progress", Call::None, 0, 1, kAll, true, "I/O error 5"},
        {"sync fails", Call::Fsync, EIO, 1, kAll, false, "I/O error 5"},
        {"close reports a lost write", Call::Close, kLostWriteErrno, 1, kAll, false, "Disk full"},
        {"rename fails", Call::Rename, EXDEV, 1, kAll, false, "I/O error 18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string target = folder / "preset.cus";
        const auto old = Pattern(4536, 1);
        WriteBytes(target, old);
        FaultyFileCalls calls;
        calls.failing = c.failing;
        calls.failErrno = c.failErrno;
        calls.failingWriteNumber = c.failingWriteNumber;
        calls.writeLimit = c.writeLimit;
        calls.writeReturnsZero = c.writeReturnsZero;

        try {
            WriteFileSafely(target, Pattern(4536, 99), calls);
            ADD_FAILURE() << "reported success";
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
        // None of these failures may touch the target, as even the last of them, the rename, comes
        // before the new content takes its place.
        EXPECT_EQ(ReadBytes(target), old);
        EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"preset.cus"});
    }
}

TEST(SafeFileWriterTest, ShortWritesAreContinuedUntilEveryByteIsWritten) {
    TemporaryFolder folder;
    const std::string target = folder / "preset.cus";
    WriteBytes(target, Pattern(10000, 1));
    FaultyFileCalls calls;
    // At 100 bytes a call, 4536 bytes need at least 46 writes, the last of 36 bytes. The old file
    // is longer, so any rest of it would show as well.
    calls.writeLimit = 100;

    WriteFileSafely(target, Pattern(4536, 42), calls);

    EXPECT_EQ(ReadBytes(target), Pattern(4536, 42));
    EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"preset.cus"});
}

TEST(SafeFileWriterTest, FailedFolderSyncStillCountsAsWritten) {
    TemporaryFolder folder;
    const std::string target = folder / "preset.cus";
    FaultyFileCalls calls;
    // When this sync fails, the content already stands under the target's name. The save must
    // therefore return normally; an exception would fail the test.
    calls.failing = Call::FsyncFolder;

    WriteFileSafely(target, Pattern(300, 5), calls);

    EXPECT_EQ(ReadBytes(target), Pattern(300, 5));
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. A failed stat is
// reported as a test failure and gives 0.
mode_t PermissionsOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

#ifndef _WIN32
// A Windows file's one permission is its read-only attribute, and there is no umask.
TEST(SafeFileWriterTest, KeepsTheTargetsPermissionsAndGivesNewFilesTheUmasks) {
    TemporaryFolder folder;
    const std::string existing = folder / "existing.cus";
    WriteBytes(existing, Pattern(10, 0));
    ::chmod(existing.c_str(), 0604);
    // The mask belongs to the whole process, so it is put back before the checks. Under 027 a new
    // file asked for with 0666 gets 0640. The mask would cut 0604 down to 0600, so the existing
    // file shows that its mode is set apart from it.
    const mode_t previousMask = ::umask(027);

    WriteFileSafely(existing, Pattern(20, 1));
    WriteFileSafely(folder / "new.cus", Pattern(20, 1));

    ::umask(previousMask);
    EXPECT_EQ(PermissionsOf(existing), 0604u);
    EXPECT_EQ(PermissionsOf(folder / "new.cus"), 0640u);
}

// Making a symbolic link takes a right on Windows that ordinary users do not have.
TEST(SafeFileWriterTest, SymbolicLinkStaysALinkToTheNewContent) {
    TemporaryFolder folder;
    const std::string real = folder / "real.cus";
    const std::string link = folder / "link.cus";
    WriteBytes(real, Pattern(10, 0));
    std::filesystem::create_symlink(real, link);

    // The writer has to follow the link: a rename onto link.cus itself would put a plain file
    // there and leave real.cus with its old content.
    WriteFileSafely(link, Pattern(50, 3));

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), Pattern(50, 3));
}
#endif

TEST(SafeFileWriterTest, FolderInPlaceOfTheTargetIsAccessDenied) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "preset.cus");
    try {
        WriteFileSafely(folder / "preset.cus", Pattern(10, 0));
        ADD_FAILURE() << "reported success";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
    // The folder is empty and could be removed, but the refusal must leave it standing.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "preset.cus"));
}

// Saves with the default file calls and expects a FileError with this one text. Any other
// exception passes on to the caller.
void ExpectAccessDenied(const std::string& path, std::span<const uint8_t> content) {
    try {
        WriteFileSafely(path, content);
        ADD_FAILURE() << "reported success";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
}

TEST(SafeFileWriterTest, ReadOnlyTargetIsRefusedAsATruncatingWriteWouldBe) {
    TemporaryFolder folder;
    const std::string target = folder / "preset.cus";
    WriteBytes(target, Pattern(4536, 1));
    ::chmod(target.c_str(), 0444);

    // Root may write to a 0444 file, so the save runs without that right. On POSIX systems a
    // rename asks only for write permission on the folder, so the writer has to look at the
    // target's own mode to refuse.
    RunUnprivileged([&] { ExpectAccessDenied(target, Pattern(4536, 2)); });

    EXPECT_EQ(ReadBytes(target), Pattern(4536, 1));
    EXPECT_EQ(PermissionsOf(target), 0444u);
    EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"preset.cus"});
    ::chmod(target.c_str(), 0644);  // Windows deletes no read-only file with its folder
}

#ifndef _WIN32
// Windows files have no owner and group ids to hand on.
TEST(SafeFileWriterTest, ReplacedFileKeepsItsOwnerAndGroup) {
    constexpr uid_t kOtherUser = 65534;
    constexpr gid_t kOtherGroup = 65534;
    TemporaryFolder folder;
    const std::string target = folder / "preset.cus";
    WriteBytes(target, Pattern(10, 0));
    // Giving a file away takes a privilege, so without it the test is skipped and does not fail.
    if (::chown(target.c_str(), kOtherUser, kOtherGroup) != 0) {
        GTEST_SKIP() << "cannot give a file to another user here (" << std::strerror(errno)
                     << "); needs root";
    }
    ::chmod(target.c_str(), 0640);

    // A new file belongs to whoever makes it, so the old owner and group survive a replacement
    // only if the writer hands them on.
    WriteFileSafely(target, Pattern(20, 1));

    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_gid, kOtherGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(target), Pattern(20, 1));
}

// Tells a file written in place from one replaced by a rename: the first keeps its inode, the
// second brings the temporary's.
ino_t InodeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_ino;
}

// A Windows folder's read-only attribute does not keep files from being made in it.
TEST(SafeFileWriterTest, WritableFileInAFolderWithoutWriteRightIsWrittenInPlace) {
    TemporaryFolder folder;
    const std::string target = folder / "preset.cus";
    WriteBytes(target, Pattern(10000, 1));
    const ino_t before = InodeOf(target);
    ::chmod(folder.path().c_str(), 0555);

    // Mode 0555 on the folder forbids new names in it, so no temporary can be made, while the file
    // itself can still be written. The content shrinks from 10000 to 4536 bytes, so the old tail
    // has to be cut off.
    RunUnprivileged([&] { WriteFileSafely(target, Pattern(4536, 7)); });

    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(ReadBytes(target), Pattern(4536, 7));
    EXPECT_EQ(InodeOf(target), before);
    EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"preset.cus"});
}

// A Windows folder's read-only attribute does not keep files from being made in it.
TEST(SafeFileWriterTest, NewFileInAFolderWithoutWriteRightIsAccessDenied) {
    TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0555);

    // With no file there is nothing to write in place either, so the save can only refuse.
    RunUnprivileged([&] { ExpectAccessDenied(folder / "preset.cus", Pattern(10, 0)); });

    ::chmod(folder.path().c_str(), 0700);
    EXPECT_TRUE(NamesIn(folder.path()).empty());
}

// FIFOs, sockets and device nodes, named directly or through a symbolic link: none of them is
// opened, replaced or joined by a file of the writer's. Windows has none of them among its files.
TEST(SafeFileWriterTest, TargetThatIsNotARegularFileIsAccessDeniedAndKept) {
    for (const testing::SpecialFile kind : testing::kSpecialFiles) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << testing::NameOf(kind) << (throughLink ? " through a link" : ""));
            TemporaryFolder folder;
            const std::string node = folder / "node";
            if (!testing::MakeSpecialFile(kind, node)) {
                GTEST_SKIP() << "cannot make a " << testing::NameOf(kind) << " here";
            }
            // Read from the node and not from the link, so that a node replaced by a plain file is
            // noticed.
            const mode_t type = testing::FileTypeOf(node);
            std::string target = node;
            if (throughLink) {
                target = folder / "preset.cus";
                std::filesystem::create_symlink(node, target);
            }
            // Taken once the link exists, so the set is "node" alone or "node" and "preset.cus".
            const auto before = NamesIn(folder.path());

            ExpectAccessDenied(target, Pattern(4536, 3));

            EXPECT_EQ(testing::FileTypeOf(node), type);
            EXPECT_EQ(NamesIn(folder.path()), before);
        }
    }
}
#endif

TEST(SafeFileWriterTest, EmptyPathIsFileNotFoundWithoutTouchingAnyFolder) {
    FaultyFileCalls calls;
    try {
        WriteFileSafely("", Pattern(10, 0), calls);
        ADD_FAILURE() << "reported success";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    // The path must be refused before any open, that of a folder to work in included.
    EXPECT_EQ(calls.opens, 0);
}

// The system's calls, numbered from 1 as they are made, in a folder that refuses new files (as
// one without write permission does), so that the writer works in place. The call numbered
// failAt fails with ENOSPC without doing anything; with killed set, so do all after it, as when
// the process died at that call (its descriptors are still released).
class NumberedFaultFileCalls final : public FileSystemCalls {
  public:
    // 0 lets every call through, because the numbers start at 1.
    int failAt = 0;
    bool killed = false;
    // Calls made so far, failed ones included. After a faultless save it is the highest number
    // worth giving to failAt.
    int calls = 0;

    int open(const char* path, int flags, mode_t mode) override {
        // The fault comes before the refusal, so the attempt to make a temporary has a number too
        // and can fail with ENOSPC instead of EACCES.
        if (Fails()) return -1;
        if ((flags & O_CREAT) != 0) return Refuse(EACCES);
        return real_.open(path, flags, mode);
    }
    ssize_t read(int fd, void* data, std::size_t size) override {
        return Fails() ? -1 : real_.read(fd, data, size);
    }
    // Content of 4536 bytes takes at least five calls, four of 1000 bytes and one of 536.
    ssize_t write(int fd, const void* data, std::size_t size) override {
        // Short writes, so that a failure can come part way through the content.
        return Fails() ? -1 : real_.write(fd, data, std::min<std::size_t>(size, 1000));
    }
    int fsync(int fd) override { return Fails() ? -1 : real_.fsync(fd); }
    int close(int fd) override {
        // Closed for real even when the call is to fail, or each such round would leave a
        // descriptor open.
        const int result = real_.close(fd);
        return Fails() ? -1 : result;
    }
    int rename(const char* from, const char* to) override {
        return Fails() ? -1 : real_.rename(from, to);
    }
    int unlink(const char* path) override { return Fails() ? -1 : real_.unlink(path); }
    int stat(const char* path, struct stat* status) override {
        return Fails() ? -1 : real_.stat(path, status);
    }
    int fstat(int fd, struct stat* status) override {
        return Fails() ? -1 : real_.fstat(fd, status);
    }
    int fchmod(int fd, mode_t mode) override { return Fails() ? -1 : real_.fchmod(fd, mode); }
    int fchown(int fd, FileOwnerId owner, FileGroupId group) override {
        return Fails() ? -1 : real_.fchown(fd, owner, group);
    }
    int ftruncate(int fd, off_t length) override {
        return Fails() ? -1 : real_.ftruncate(fd, length);
    }
    off_t lseek(int fd, off_t offset) override { return Fails() ? -1 : real_.lseek(fd, offset); }
    int setStatusFlags(int fd, int flags) override {
        return Fails() ? -1 : real_.setStatusFlags(fd, flags);
    }

  private:
    // Numbers the call and decides its fate. With failAt 3 only call 3 fails, and the writer can
    // still undo its work; with killed set as well, calls 3, 4 and all later ones fail, so nothing
    // can be undone.
    bool Fails() {
        ++calls;
        if (calls == failAt || (killed && failAt > 0 && calls > failAt)) {
            errno = ENOSPC;
            return true;
        }
        return false;
    }
    static int Refuse(int error) {
        errno = error;
        return -1;
    }

    FileSystemCalls& real_ = SystemFileCalls();
};

struct InPlaceSizes {
    const char* name;
    std::size_t oldSize;
    std::size_t newSize;
};
// Shorter content needs the file cut, longer content makes it grow, and equal length only changes
// bytes. Putting the old content back differs for each, so the tests below go through all three.
constexpr InPlaceSizes kInPlaceSizes[] = {
    {"shorter content", 10000, 4536},
    {"content of the same length", 4536, 4536},
    {"longer content", 1180, 4536},
};

// How many calls a save in place makes when none fails.
int CallsOfAnInPlaceSave(const InPlaceSizes& sizes) {
    TemporaryFolder folder;
    WriteBytes(folder / "preset.cus", Pattern(sizes.oldSize, 1));
    NumberedFaultFileCalls calls;
    WriteFileSafely(folder / "preset.cus", Pattern(sizes.newSize, 99), calls);
    // Makes sure that the counted run was a complete save.
    EXPECT_EQ(ReadBytes(folder / "preset.cus"), Pattern(sizes.newSize, 99));
    return calls.calls;
}

TEST(SafeFileWriterTest, InPlaceSaveFailingAtAnyCallKeepsTheOldContent) {
    for (const InPlaceSizes& sizes : kInPlaceSizes) {
        // The count depends on the sizes, since each write is limited, so it is measured for each
        // pair before the faults are tried.
        const int callCount = CallsOfAnInPlaceSave(sizes);
        for (int failAt = 1; failAt <= callCount; ++failAt) {
            SCOPED_TRACE(::testing::Message() << sizes.name << ", call " << failAt << " fails");
            TemporaryFolder folder;
            const std::string target = folder / "preset.cus";
            WriteBytes(target, Pattern(sizes.oldSize, 1));
            NumberedFaultFileCalls calls;
            calls.failAt = failAt;

            // Both outcomes are allowed, as a failing call need not spoil the save, but the file
            // has to agree: new content if WriteFileSafely returned, old content if it threw.
            bool saved = false;
            try {
                WriteFileSafely(target, Pattern(sizes.newSize, 99), calls);
                saved = true;
            } catch (const FileError& error) {
                // The text must come from the ENOSPC set by the fault and not from the EACCES that
                // every new file meets here.
                EXPECT_STREQ(error.what(), "Disk full");
            }
            EXPECT_EQ(ReadBytes(target),
                      saved ? Pattern(sizes.newSize, 99) : Pattern(sizes.oldSize, 1));
            EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"preset.cus"});
        }
    }
}

// Each byte of the file is the new content's or the old one's at that place, and the file is
// as long as the old one at least until it holds exactly the new content.
void ExpectNoLessThanTheOldContent(const std::vector<uint8_t>& file,
                                   const std::vector<uint8_t>& old,
                                   const std::vector<uint8_t>& written) {
    // A finished save is the one state in which the file may be shorter than before, as when 10000
    // bytes become 4536.
    if (file == written) return;
    ASSERT_GE(file.size(), old.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        // Past the end of one content only the other can match: with 10000 old and 4536 new bytes,
        // byte 5000 must be old; with 1180 old and 4536 new, byte 2000 must be new.
        const bool isNew = i < written.size() && file[i] == written[i];
        const bool isOld = i < old.size() && file[i] == old[i];
        ASSERT_TRUE(isNew || isOld) << "byte " << i;
    }
}

TEST(SafeFileWriterTest, InPlaceSaveKilledAtAnyCallLeavesNoLessThanTheOldContent) {
    for (const InPlaceSizes& sizes : kInPlaceSizes) {
        const int callCount = CallsOfAnInPlaceSave(sizes);
        for (int killedAt = 1; killedAt <= callCount; ++killedAt) {
            SCOPED_TRACE(::testing::Message() << sizes.name << ", killed at call " << killedAt);
            TemporaryFolder folder;
            const std::string target = folder / "preset.cus";
            WriteBytes(target, Pattern(sizes.oldSize, 1));
            NumberedFaultFileCalls calls;
            calls.failAt = killedAt;
            calls.killed = true;

            // Whether the save throws does not matter, since a killed process could not report it.
            // Only the bytes left in the file count.
            try {
                WriteFileSafely(target, Pattern(sizes.newSize, 99), calls);
            } catch (const FileError&) {
            }
            ExpectNoLessThanTheOldContent(ReadBytes(target), Pattern(sizes.oldSize, 1),
                                          Pattern(sizes.newSize, 99));
        }
    }
}

// The id of a process that has just ended and been reaped: no process has it now.
unsigned long EndedProcessId() {
#ifdef _WIN32
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so this has to be an array and not a pointer
    // to a literal.
    wchar_t command[] = L"cmd /c exit";
    EXPECT_TRUE(::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process));
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
#else
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the flushing of buffers that the child copied from the
    // test program.
    if (child == 0) ::_exit(0);
    EXPECT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // Without the wait above, the child would stay a zombie, whose id still counts as in use.
    return static_cast<unsigned long>(child);
#endif
}

// Temporaries named as the writer names them, left by processes that ended, still run, or are
// this one; beside them names and kinds of file that are not such a temporary.
TEST(SafeFileWriterTest, SaveRemovesOnlyTheTemporariesOfItsFileLeftByEndedProcesses) {
    TemporaryFolder folder;
    const std::string target = folder / "preset.cus";
    WriteBytes(target, Pattern(4536, 1));
    const std::string ended = std::to_string(EndedProcessId());
    const std::string running = std::to_string(::getpid());
    // A temporary's name is a dot, the target's name, a process id, a number of one or more digits
    // and "tmp", joined by dots.
    const std::string removed[] = {
        ".preset.cus." + ended + ".0.tmp",
        ".preset.cus." + ended + ".12.tmp",
    };
    // After the first, each name carries the ended id, so only its form or its target can save it:
    // no leading dot, more after the ending, a letter or nothing for the number, a minus before
    // the id, a number too many.
    const std::string kept[] = {
        ".preset.cus." + running + ".0.tmp",  // this process may be saving it now
        ".other.cus." + ended + ".0.tmp",     // another file's
        "preset.cus." + ended + ".0.tmp",    ".preset.cus." + ended + ".0.tmp.bak",
        ".preset.cus." + ended + ".x.tmp",   ".preset.cus." + ended + "..tmp",
        ".preset.cus.-" + ended + ".0.tmp",  ".preset.cus." + ended + ".0.1.tmp",
    };
    for (const std::string& name : removed) WriteBytes(folder / name, Pattern(10, 2));
    for (const std::string& name : kept) WriteBytes(folder / name, Pattern(10, 2));
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    // The name fits in full, but a folder is not a temporary of the writer's, and neither is the
    // link made below.
    std::filesystem::create_directory(folder / (".preset.cus." + ended + ".3.tmp"));
    expected.insert(".preset.cus." + ended + ".3.tmp");
    // With an error code the call does not throw where links are not permitted; the checks on the
    // link are then left out.
    std::error_code linkError;
    std::filesystem::create_symlink(folder / "elsewhere",
                                    folder / (".preset.cus." + ended + ".4.tmp"), linkError);
    if (!linkError) {
        WriteBytes(folder / "elsewhere", Pattern(10, 3));
        expected.insert({".preset.cus." + ended + ".4.tmp", "elsewhere"});
    }
#ifndef _WIN32
    // A process of this user that still runs.
    const pid_t sleeper = ::fork();
    // The child must not return into the test, or two processes would run the rest of it. It
    // sleeps until a signal comes.
    if (sleeper == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(sleeper, 0);
    const std::string live = ".preset.cus." + std::to_string(sleeper) + ".0.tmp";
    WriteBytes(folder / live, Pattern(10, 2));
    expected.insert(live);
#endif
    expected.insert("preset.cus");

    // The sleeper has to be alive during this call, so it is killed and reaped only afterwards.
    WriteFileSafely(target, Pattern(4536, 5));

#ifndef _WIN32
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
#endif
    EXPECT_EQ(NamesIn(folder.path()), expected);
    EXPECT_EQ(ReadBytes(target), Pattern(4536, 5));
    if (!linkError) {
        // The link's target must be unchanged too: nothing was removed or written through the
        // link.
        EXPECT_EQ(ReadBytes(folder / "elsewhere"), Pattern(10, 3));
    }
}

// Windows has no tmpfs to mount.
#ifndef _WIN32
// A real file system that runs out of space in the middle of the save: a tmpfs of a few
// pages, filled so that less than one preset file fits.
class FullDiskTest : public ::testing::Test {
  protected:
    // A skip here keeps the test's body from running. mounted_ then stays false, so TearDown does
    // not unmount what was never mounted.
    void SetUp() override {
        mountPoint_ = folder_ / "disk";
        std::filesystem::create_directory(mountPoint_);
        if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=32k") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                         << "); needs root";
        }
        mounted_ = true;
    }
    void TearDown() override {
        // MNT_DETACH takes the disk out of the folder at once, even if a file on it is still open.
        // TearDown runs before folder_ is destroyed, so the folder is no mount point by then.
        if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }

    // Fills the disk, then frees one page, so that a 4536-byte write ends short.
    void FillLeavingOnePage() {
        const std::string filler = mountPoint_ + "/filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<uint8_t> chunk(1024, 0xAA);
        // Adds up what each write took, short ones included, so it is the filler's length once the
        // disk is full.
        off_t size = 0;
        ssize_t written;
        while ((written = ::write(fd, chunk.data(), chunk.size())) > 0) size += written;
        // The loop must have ended for lack of space and not through some other error.
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_GE(size, 4096);
        // With pages of 4096 bytes this frees exactly one: a 4536-byte file finds room for 4096
        // bytes and lacks it for the last 440.
        ASSERT_EQ(::ftruncate(fd, size - 4096), 0);
        ::close(fd);
    }

    TemporaryFolder folder_;
    std::string mountPoint_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, SaveThatRunsOutOfSpaceKeepsTheOldPreset) {
    const std::string preset = mountPoint_ + "/customer.cus";
    ParaTable old;
    old[1].ParaName = "old";
    // Saved while there is still room; the disk is filled only afterwards.
    SaveParaToFile(preset, old);
    FillLeavingOnePage();
    ParaTable changed = old;
    changed[1].ParaName = "new";

    try {
        SaveParaToFile(preset, changed);
        ADD_FAILURE() << "reported success on a full disk";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Disk full");
    }
    EXPECT_EQ(ReadBytes(preset), EncodePresetFile(old));
    // The partly written temporary must be gone as well, as it would also hold on to the page that
    // was free.
    EXPECT_EQ(NamesIn(mountPoint_), (std::set<std::string>{"customer.cus", "filler"}));
}
#endif

}  // namespace
}  // namespace tavrix
