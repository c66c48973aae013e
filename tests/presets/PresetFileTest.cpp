// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/PresetFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "presets/FileError.h"
#include "presets/PresetRecord.h"
#include "tests/presets/FileBytes.h"
#include "tests/support/TemporaryFolder.h"
#ifndef _WIN32
#include "tests/presets/SpecialFiles.h"
#include "tests/presets/UnprivilegedThread.h"
#endif

namespace tavrix {
namespace {

using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

// Checks how preset files are loaded into a parameter table and saved from it: how many records
// are taken, which fields are bounded, how failures are told and that a table survives the round
// trip. Marked derives a record from a tag and a number, MarkedTable fills a table with such
// records and FileOf encodes a run of them as file bytes. Loading a "file" file into a "before"
// table then shows which entries came from the file. Marked keeps value, channel and data type
// within the loader's upper bounds, so loaded records can be compared with it directly.
TParaRecord Marked(const std::string& tag, int number) {
    TParaRecord record;
    record.ParaName = tag + std::to_string(number);
    record.NameEditor = "edit " + tag;
    record.DataType = number % 5;
    record.ControlMode = number % 2;
    record.Value = number;
    record.Channel = number % 16;
    record.Disabled = 1 - number % 2;
    record.Global = {number, 1, 2, 3, 4, 5, 6, 7};
    return record;
}

// Controls are numbered from 1, and each record carries its control's number, so a record loaded
// into the wrong place is noticed too.
ParaTable MarkedTable(const std::string& tag) {
    ParaTable table;
    for (int control = 1; control <= kControlCount; ++control)
        table[control] = Marked(tag, control);
    return table;
}

// A file of `records` records tagged "file" followed by `extraBytes` bytes of 0x55.
std::vector<uint8_t> FileOf(int records, std::size_t extraBytes) {
    std::vector<uint8_t> bytes;
    // Record k is the one for control k, so FileOf(5, 0) matches the first five entries of
    // MarkedTable("file").
    for (int k = 1; k <= records; ++k) {
        const auto record = EncodePresetRecord(Marked("file", k));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.insert(bytes.end(), extraBytes, 0x55);
    return bytes;
}

TEST(PresetFileTest, ReadsWholeRecordsUpToTheTableSize) {
    // An empty file and one of 215 bytes, less than a record, load nothing and raise no error. The
    // 100 bytes after record 21 are ignored, and so are records 22 to 30.
    const struct {
        int records;
        std::size_t extraBytes;
        int expectLoaded;
    } cases[] = {{0, 0, 0}, {0, 215, 0}, {5, 0, 5}, {21, 0, 21}, {21, 100, 21}, {30, 0, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.records << " records + " << c.extraBytes);
        TemporaryFolder folder;
        const std::string path = folder / "preset.cus";
        WriteBytes(path, FileOf(c.records, c.extraBytes));
        ParaTable table = MarkedTable("before");

        LoadParaFromFile(path, table);

        for (int control = 1; control <= kControlCount; ++control) {
            // Controls past the loaded records keep what the table held: with 5 records, controls
            // 1 to 5 are "file" and those from 6 on stay "before".
            const std::string tag = control <= c.expectLoaded ? "file" : "before";
            EXPECT_EQ(table[control], Marked(tag, control)) << "control " << control;
        }
    }
}

TEST(PresetFileTest, BoundsValueChannelAndDataTypeFromAboveOnly) {
    // Anything above 127, 15 or 6 becomes that bound, so 200/20/9 loads as 127/15/6. There is no
    // lower bound: -3/-1/-7 and even INT32_MIN come back as stored.
    const struct {
        int32_t value, channel, dataType;
        int32_t expectValue, expectChannel, expectDataType;
    } cases[] = {
        {200, 20, 9, 127, 15, 6},
        {127, 15, 6, 127, 15, 6},
        {-3, -1, -7, -3, -1, -7},
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 15, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << "/" << c.channel << "/" << c.dataType);
        TParaRecord stored = Marked("file", 1);
        stored.Value = c.value;
        stored.Channel = c.channel;
        stored.DataType = c.dataType;
        // These fields have no bounds. expected starts as a copy of stored, so they must come back
        // exactly as set here.
        stored.ControlMode = 7;
        stored.Disabled = -9;
        stored.Global = {99, -1, 50, 60, 70, 80, 90, 100};
        TemporaryFolder folder;
        const auto record = EncodePresetRecord(stored);
        WriteBytes(folder / "p.cus", {record.begin(), record.end()});
        ParaTable table;

        LoadParaFromFile(folder / "p.cus", table);

        TParaRecord expected = stored;
        expected.Value = c.expectValue;
        expected.Channel = c.expectChannel;
        expected.DataType = c.expectDataType;
        EXPECT_EQ(table[1], expected);
    }
}

TEST(PresetFileTest, StoredNameLengthAbove80LoadsTheFirst80Characters) {
    auto record = EncodePresetRecord(Marked("file", 1));
    // Byte 0 is the length of ParaName and its characters start at byte 1. A length of 200 claims
    // more than the 80 filled in below, and the load must stop at 80.
    record[0] = 200;
    for (std::size_t i = 1; i <= 80; ++i) record[i] = 'x';
    TemporaryFolder folder;
    WriteBytes(folder / "p.cus", {record.begin(), record.end()});
    ParaTable table;

    LoadParaFromFile(folder / "p.cus", table);

    EXPECT_EQ(table[1].ParaName, std::string(80, 'x'));
    // The next name is still read from its own place, so the wrong length has shifted nothing.
    EXPECT_EQ(table[1].NameEditor, "edit file");
}

TEST(PresetFileTest, SavedTableReadsBackUnchanged) {
    ParaTable saved = MarkedTable("saved");
    // Bytes above 0x7F and the negative numbers below must pass through the file without being
    // converted or bounded.
    saved[3].ParaName = "Tom \xE9\xFC";
    saved[4].Value = -3;
    saved[18].Global.Scale = -100;
    TemporaryFolder folder;
    const std::string path = folder / "preset.cus";
    WriteBytes(path, FileOf(30, 7));  // an older, longer file is replaced, not overwritten

    SaveParaToFile(path, saved);

    // The raw bytes are compared because loading ignores whatever follows the last control's
    // record, and so would not notice a tail left from the older file.
    EXPECT_EQ(ReadBytes(path), EncodePresetFile(saved));
    ParaTable loaded;
    LoadParaFromFile(path, loaded);
    EXPECT_EQ(loaded, saved);
}

TEST(PresetFileTest, UnreadableFilesRaiseTheRunTimeLibraryText) {
    TemporaryFolder folder;
    WriteBytes(folder / "plain.cus", FileOf(1, 0));
    std::filesystem::create_directory(folder / "folder.cus");
    // A missing folder, or a plain file used as a folder, counts as not found; a folder in the
    // file's own place is access denied.
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {folder / "missing.cus", "File not found"},
        {folder / "no such folder/p.cus", "File not found"},
        {folder / "plain.cus/p.cus", "File not found"},
        {folder / "folder.cus", "File access denied"},
    };
    for (const auto& c : cases) {
        ParaTable table = MarkedTable("before");
        try {
            LoadParaFromFile(c.path, table);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), c.text) << c.path;
        }
        // A failed load must leave the whole table as it was, with no entry cleared or half
        // filled.
        EXPECT_EQ(table, MarkedTable("before")) << c.path;
    }
}

#ifndef _WIN32
// Every Windows file may be read: no permission bit takes that away.
TEST(PresetFileTest, FileWithoutReadPermissionIsAccessDenied) {
    TemporaryFolder folder;
    const std::string path = folder / "locked.cus";
    WriteBytes(path, FileOf(21, 0));
    ::chmod(path.c_str(), 0);
    ParaTable table;
    // Root can read a file whatever its mode, so the load has to run without that right for mode 0
    // to matter.
    testing::RunUnprivileged([&] {
        try {
            LoadParaFromFile(path, table);
            ADD_FAILURE() << "loaded";
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), "File access denied");
        }
    });
}

// A FIFO would block the reader until some other process writes to it; a device can deliver data
// for ever. Only regular files are presets. Windows has no FIFOs, sockets or device nodes among
// its files.
TEST(PresetFileTest, FilesThatAreNotRegularAreAccessDeniedWithoutWaiting) {
    TemporaryFolder folder;
    const testing::FifoWithWriter fifo(folder / "fifo.cus");
    testing::MakeSocket(folder / "socket.cus");
    std::filesystem::create_symlink("/dev/zero", folder / "zeros.cus");
    // /dev/zero is tried by its own name and through a link: the file that the link leads to is
    // what counts.
    for (const std::string& path : {folder / "fifo.cus", folder / "socket.cus",
                                    std::string("/dev/zero"), folder / "zeros.cus"}) {
        ParaTable table = MarkedTable("before");
        try {
            LoadParaFromFile(path, table);
            ADD_FAILURE() << path << " loaded";
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), "File access denied") << path;
        }
        EXPECT_EQ(table, MarkedTable("before")) << path;
    }
}
#endif

}  // namespace
}  // namespace tavrix
