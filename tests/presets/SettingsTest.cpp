#include "presets/Settings.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "tests/presets/FileBytes.h"
#include "tests/presets/SpecialFiles.h"
#include "tests/presets/TemporaryFolder.h"

namespace tavrix {
namespace {

using testing::ReadText;
using testing::TemporaryFolder;
using testing::WriteText;

ino_t InodeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_ino;
}

TEST(SettingsTest, WithoutSettingsFileTheDefaultPresetIsUsedAndRecorded) {
    TemporaryFolder program;

    const std::string preset = LoadSettings(program.path());

    EXPECT_EQ(preset, program / "customer.cus");
    EXPECT_EQ(ReadText(program / "System.ini"),
              "[System]\r\nFilePath=" + program.path() + "customer.cus\r\n");
}

TEST(SettingsTest, PathNamingNoFileFallsBackToTheDefaultAndKeepsTheRest) {
    TemporaryFolder program;
    TemporaryFolder elsewhere;
    std::filesystem::create_directory(elsewhere / "folder.cus");
    for (const std::string& named : {elsewhere / "deleted.cus", elsewhere / "folder.cus"}) {
        SCOPED_TRACE(named);
        WriteText(program / "System.ini",
                  "; mine\n[Window]\nLeft=10\n\n[system]\nfilepath=" + named + "\nTheme=dark\n");

        const std::string preset = LoadSettings(program.path());

        EXPECT_EQ(preset, program / "customer.cus");
        EXPECT_EQ(ReadText(program / "System.ini"),
                  "; mine\n[Window]\nLeft=10\n\n[system]\nfilepath=" + program.path() +
                      "customer.cus\nTheme=dark\n");
    }
}

TEST(SettingsTest, ExistingPresetElsewhereIsUsedWithoutWriting) {
    TemporaryFolder program;
    TemporaryFolder elsewhere;
    // Backslashes are ordinary characters of a file name here and stay as written.
    const std::string preset = elsewhere / "sets\\live set.cus";
    WriteText(preset, "x");
    const std::string settings = "[system]\r\n  filepath = " + preset + "  \r\n";
    WriteText(program / "System.ini", settings);
    const ino_t before = InodeOf(program / "System.ini");

    EXPECT_EQ(LoadSettings(program.path()), preset);

    EXPECT_EQ(ReadText(program / "System.ini"), settings);
    EXPECT_EQ(InodeOf(program / "System.ini"), before);
}

TEST(SettingsTest, UnwritableSettingsFileRaisesItsPath) {
    TemporaryFolder program;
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
            EXPECT_EQ(testing::FileTypeOf(settings), throughLink ? S_IFLNK : type);
            EXPECT_FALSE(std::filesystem::exists(program / "customer.cus"));
        }
    }
}

TEST(SettingsTest, SettingsFileLargerThanOneMebibyteIsUnreadableAndKept) {
    constexpr std::uintmax_t kLimit = 1024 * 1024;
    TemporaryFolder program;
    WriteText(program / "live.cus", "x");
    const std::string settings = "[System]\r\nFilePath=" + program / "live.cus" + "\r\n";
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
        EXPECT_EQ(ReadText(program / "System.ini").substr(0, settings.size()), settings);
    }
}

}  // namespace
}  // namespace tavrix
