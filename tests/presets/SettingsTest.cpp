#include "presets/Settings.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "tests/presets/FileBytes.h"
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

}  // namespace
}  // namespace tavrix
