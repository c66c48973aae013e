// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/Settings.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

#include "presets/PresetFile.h"
#include "presets/PresetRecord.h"
#include "presets/Utf8Path.h"
#include "tests/presets/FileBytes.h"
#include "tests/support/TemporaryFolder.h"
#ifndef _WIN32
#include "tests/presets/SpecialFiles.h"
#endif

namespace tavrix {
namespace {

using testing::ReadText;
using testing::TemporaryFolder;
using testing::WriteText;

// Checks how LoadSettings picks the preset named in System.ini. A path to an existing file is
// returned without writing; otherwise customer.cus in the program folder is returned and recorded.
// Folder paths end in a separator, since file names are appended to them directly. Tests compare
// the exact text of the settings and, where nothing may be written, the inode as well, because a
// rewrite with equal text would otherwise go unnoticed.
ino_t InodeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_ino;
}

TEST(SettingsTest, WithoutSettingsFileTheDefaultPresetIsUsedAndRecorded) {
    TemporaryFolder program;

    const std::string preset = LoadSettings(program.path());

    // The path is returned although no such preset exists yet; the settings file is the one thing
    // the test expects to be written.
    EXPECT_EQ(preset, program / "customer.cus");
    EXPECT_EQ(ReadText(program / "System.ini"),
              "[System]\r\nFilePath=" + program.path() + "customer.cus\r\n");
}

TEST(SettingsTest, PathNamingNoFileFallsBackToTheDefaultAndKeepsTheRest) {
    TemporaryFolder program;
    TemporaryFolder elsewhere;
    // A folder with a preset's name is no preset, so it leads to the default just like a deleted
    // file.
    std::filesystem::create_directory(elsewhere / "folder.cus");
    for (const std::string& named : {elsewhere / "deleted.cus", elsewhere / "folder.cus"}) {
        SCOPED_TRACE(named);
        // Section and key are in lower case and the lines end in a bare line feed, so the reader
        // must ignore case and accept both line endings.
        WriteText(program / "System.ini",
                  "; mine\n[Window]\nLeft=10\n\n[system]\nfilepath=" + named + "\nTheme=dark\n");

        const std::string preset = LoadSettings(program.path());

        EXPECT_EQ(preset, program / "customer.cus");
        // Just the value after the equals sign changes. The comment, the other section, the later
        // key, the spelling of the names and the line endings stay as the user left them.
        EXPECT_EQ(ReadText(program / "System.ini"),
                  "; mine\n[Window]\nLeft=10\n\n[system]\nfilepath=" + program.path() +
                      "customer.cus\nTheme=dark\n");
    }
}

TEST(SettingsTest, ExistingPresetElsewhereIsUsedWithoutWriting) {
    TemporaryFolder program;
    TemporaryFolder elsewhere;
    // Backslashes are ordinary characters of a file name on POSIX systems and stay as written.
    const bool backslashSeparates = std::filesystem::path::preferred_separator == '\\';
    const std::string preset =
        elsewhere / (backslashSeparates ? "live set.cus" : "sets\\live set.cus");
    WriteText(preset, "x");
    // Spaces around the key and the value do not belong to them, while the space inside "live
    // set.cus" does.
    const std::string settings = "[system]\r\n  filepath = " + preset + "  \r\n";
    WriteText(program / "System.ini", settings);
    const ino_t before = InodeOf(program / "System.ini");

    EXPECT_EQ(LoadSettings(program.path()), preset);

    EXPECT_EQ(ReadText(program / "System.ini"), settings);
    EXPECT_EQ(InodeOf(program / "System.ini"), before);
}

// Windows' profile functions write in the ANSI code page: the path to "J\xF6rg" is one byte
// per character there and names the same file as its UTF-8 form.
TEST(SettingsTest, PathWrittenInWindows1252NamesItsFileAndIsKept) {
    TemporaryFolder program;
    TemporaryFolder elsewhere;
    const std::string folder = elsewhere / "J\xC3\xB6rg";
    std::filesystem::create_directory(Utf8Path(folder));
    const std::string preset = folder + "/live set.cus";
    WriteText(preset, "x");
    const std::string settings = "[System]\r\nFilePath=" + elsewhere / "J\xF6rg/live set.cus\r\n";
    WriteText(program / "System.ini", settings);

    EXPECT_EQ(LoadSettings(program.path()), preset);

    EXPECT_EQ(ReadText(program / "System.ini"), settings);
}

TEST(SettingsTest, UnwritableSettingsFileRaisesItsPath) {
    TemporaryFolder program;
    // The final slash makes the file name join the missing folder; the error text repeats this
    // path exactly as given.
    const std::string missingFolder = program / "not there/";
    try {
        LoadSettings(missingFolder);
        ADD_FAILURE() << "settings written into a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + missingFolder + "System.ini");
    }
}

void ExpectUnableToWrite(const std::string& programFolder) {
    try {
        LoadSettings(programFolder);
        ADD_FAILURE() << "settings read and written";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + programFolder + "System.ini");
    }
}

// Windows has no FIFOs, sockets or device nodes among its files.
#ifndef _WIN32
// A settings file that is a FIFO, a socket or a device (also through a link) is neither read,
// which could wait or grow for ever, nor replaced.
TEST(SettingsTest, SettingsFileThatIsNotARegularFileIsUnreadableAndKept) {
    for (const testing::SpecialFile kind : testing::kSpecialFiles) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << testing::NameOf(kind) << (throughLink ? " through a link" : ""));
            TemporaryFolder program;
            const std::string settings = program / "System.ini";
            const std::string node = throughLink ? program / "node" : settings;
            std::optional<testing::FifoWithWriter> fifo;
            if (kind == testing::SpecialFile::Fifo) {
                fifo.emplace(node);
            } else if (!testing::MakeSpecialFile(kind, node)) {
                GTEST_SKIP() << "cannot make a " << testing::NameOf(kind) << " here";
            }
            const mode_t type = testing::FileTypeOf(node);
            if (throughLink) std::filesystem::create_symlink(node, settings);

            ExpectUnableToWrite(program.path());

            EXPECT_EQ(testing::FileTypeOf(node), type);
            EXPECT_EQ(std::filesystem::is_symlink(settings), throughLink);
            EXPECT_FALSE(std::filesystem::exists(program / "customer.cus"));
        }
    }
}
#endif

TEST(SettingsTest, SettingsFileLargerThanOneMebibyteIsUnreadableAndKept) {
    constexpr std::uintmax_t kLimit = 1024 * 1024;
    TemporaryFolder program;
    WriteText(program / "live.cus", "x");
    const std::string settings = "[System]\r\nFilePath=" + program / "live.cus" + "\r\n";
    // Both sides of the limit: a file of exactly 1048576 bytes is still read, and one byte more is
    // refused.
    for (const std::uintmax_t size : {kLimit, kLimit + 1}) {
        SCOPED_TRACE(size);
        WriteText(program / "System.ini", settings);
        std::filesystem::resize_file(program / "System.ini", size);  // sparse: zeros, no lines
        if (size <= kLimit) {
            EXPECT_EQ(LoadSettings(program.path()), program / "live.cus");
        } else {
            ExpectUnableToWrite(program.path());
        }
        EXPECT_EQ(std::filesystem::file_size(program / "System.ini"), size);
        // Size and leading text are both compared, so neither shortening nor rewriting the file
        // would pass.
        EXPECT_EQ(ReadText(program / "System.ini").substr(0, settings.size()), settings);
    }
}

// A user folder such as "Jörg": the settings, the first save, the save that replaces it and the
// reading all reach the folder of that name, with the bytes of the files unchanged (text mode
// would turn 0x0A into 0D 0A and end a read at 0x1A).
TEST(SettingsTest, ProgramFolderWithNonAsciiCharactersHoldsTheSettingsAndThePreset) {
    TemporaryFolder base;
    const std::string userFolder = "J\xC3\xB6rg";                // "Jörg" in UTF-8
    const std::string programFolder = "Tavrix \xE2\x80\x93 Q7";  // with an en dash
    const std::string program = base / (userFolder + "/" + programFolder + "/");
    // The bytes are UTF-8, which a path built from a plain string on Windows would read in the
    // system's own code page; Utf8Path takes them as UTF-8.
    std::filesystem::create_directories(Utf8Path(program));
    ParaTable table;
    table[1].ParaName = "J\xF6rg's set";  // names are ANSI bytes, not UTF-8
    // These numbers put the bytes 0x0A, 0x1A and 0x0D into the file. As 10, 26 and 13 they lie
    // within the bounds for value and channel, so loading does not change them.
    table[2].Value = 0x0A;
    table[3].Value = 0x1A;
    table[4].Channel = 0x0D;

    const std::string preset = LoadSettings(program);
    // The first save creates the file and the second replaces it, so both ways have to cope with
    // the folder's name.
    SaveParaToFile(preset, ParaTable{});
    SaveParaToFile(preset, table);

    EXPECT_EQ(preset, program + "customer.cus");
    EXPECT_EQ(ReadText(program + "System.ini"), "[System]\r\nFilePath=" + preset + "\r\n");
    EXPECT_EQ(testing::ReadBytes(preset), EncodePresetFile(table));
    ParaTable loaded;
    LoadParaFromFile(preset, loaded);
    EXPECT_EQ(loaded, table);
    // Now the preset exists, so the recorded path is read back from the settings and accepted,
    // where the first call had to fall back to the default.
    EXPECT_EQ(LoadSettings(program), preset);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(base.path()))) {
        names.insert(Utf8String(entry.path().filename()));
    }
    // A name converted wrongly in any of these steps would have left a second folder or file
    // beside the intended one.
    EXPECT_EQ(names, std::set<std::string>{userFolder});
}

}  // namespace
}  // namespace tavrix
