// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/IniFile.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/presets/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

using testing::ReadText;
using testing::TemporaryFolder;
using testing::WriteText;

// As Windows' profile functions and a text editor leave such a file.
constexpr const char* kWindowsFile =
    "; written by hand\r\n"
    "[window]\r\n"
    "FilePath=not this one\r\n"
    "\r\n"
    "  [ system ]  \r\n"
    ";FilePath=commented out\r\n"
    "Other=1\r\n"
    "  filepath  =  C:\\Users\\me\\live set.cus  \r\n"
    "FILEPATH=second key of the name\r\n"
    "Empty=\r\n"
    "Quoted=\"C:\\sets\\a b.cus\"\r\n"
    "Single=' padded '\r\n"
    "Unpaired=\"open\r\n"
    "Mixed=\"a'\r\n"
    "[System]\r\n"
    "Later=a later section of the same name is not looked at\r\n";

// Sections and keys match without regard to case, and blanks around names and values are dropped,
// inside the section brackets too. Only the first section of a name is searched, so "Later" in the
// second [System] comes back empty.
TEST(IniFileTest, ReadsWindowsProfileFiles) {
    TemporaryFolder folder;
    const std::string path = folder / "System.ini";
    WriteText(path, kWindowsFile);
    // The first of two equal keys wins, so FilePath gives the live set and not the second entry.
    // Quotes go only as a matching pair around the value: ' padded ' keeps its inner blanks, while
    // "open and "a' stay as written. An absent key, an absent section and an empty value all give
    // an empty string, so a caller cannot tell them apart.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"System", "FilePath", "C:\\Users\\me\\live set.cus"},
        {"SYSTEM", "filePATH", "C:\\Users\\me\\live set.cus"},
        {"Window", "FilePath", "not this one"},
        {"System", "Other", "1"},
        {"System", "Empty", ""},
        {"System", "Quoted", "C:\\sets\\a b.cus"},
        {"System", "Single", " padded "},
        {"System", "Unpaired", "\"open"},
        {"System", "Mixed", "\"a'"},
        {"System", "Later", ""},
        {"System", "Missing", ""},
        {"Missing", "FilePath", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadIniString(path, c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

TEST(IniFileTest, ReadsLfFilesAndTreatsMissingOnesAsEmpty) {
    TemporaryFolder folder;
    WriteText(folder / "lf.ini", "[System]\nFilePath=/home/me/a.cus\n");
    WriteText(folder / "empty.ini", "");
    // The last line counts even though no line end closes it.
    WriteText(folder / "no end.ini", "[System]\nFilePath=/x.cus");

    EXPECT_EQ(ReadIniString(folder / "lf.ini", "System", "FilePath"), "/home/me/a.cus");
    EXPECT_EQ(ReadIniString(folder / "no end.ini", "System", "FilePath"), "/x.cus");
    EXPECT_EQ(ReadIniString(folder / "empty.ini", "System", "FilePath"), "");
    EXPECT_EQ(ReadIniString(folder / "missing.ini", "System", "FilePath"), "");
    // The path is the folder itself, which opens no readable file; that too gives an empty string
    // and no exception.
    EXPECT_EQ(ReadIniString(folder.path(), "System", "FilePath"), "");
}

TEST(IniFileTest, WriteChangesOnlyTheEntry) {
    // A replaced entry keeps the file's spelling of the key but loses its blanks, so "  filepath =
    // old " becomes "filepath=/new.cus". A new key goes after the section's last line that is not
    // blank. New lines take the line end the file already uses; a file that has none, like the
    // lone comment, gets CRLF. A last line left open is closed before anything is added after it.
    const struct {
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {
        {"value replaced in place",
         "; c\r\n[system]\r\n  filepath = old \r\nOther=1\r\n[Next]\r\nFilePath=x\r\n",
         "; c\r\n[system]\r\nfilepath=/new.cus\r\nOther=1\r\n[Next]\r\nFilePath=x\r\n"},
        {"key added at the end of its section, before the blank line",
         "[System]\r\nOther=1\r\n\r\n[Next]\r\nA=b\r\n",
         "[System]\r\nOther=1\r\nFilePath=/new.cus\r\n\r\n[Next]\r\nA=b\r\n"},
        {"key added to the last section without a final line end", "[System]\nOther=1",
         "[System]\nOther=1\nFilePath=/new.cus\n"},
        {"section added, LF kept", "[Next]\nA=b\n", "[Next]\nA=b\n[System]\nFilePath=/new.cus\n"},
        {"section added after a last line without its end", "; only a comment",
         "; only a comment\r\n[System]\r\nFilePath=/new.cus\r\n"},
        {"empty file gets CRLF", "", "[System]\r\nFilePath=/new.cus\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each row, so no file of an earlier row is there to be changed.
        TemporaryFolder folder;
        const std::string path = folder / "System.ini";
        WriteText(path, c.before);

        WriteIniString(path, "System", "FilePath", "/new.cus");

        EXPECT_EQ(ReadText(path), c.after);
        // Reading back shows that the reader finds what was written, even in the first row, where
        // the key is stored as "filepath".
        EXPECT_EQ(ReadIniString(path, "System", "FilePath"), "/new.cus");
    }
}

TEST(IniFileTest, NewFileIsWrittenWithCrlf) {
    TemporaryFolder folder;
    const std::string path = folder / "System.ini";

    // The file does not exist yet, so the write has to create it along with the section.
    // Backslashes go in as single characters, without escaping.
    WriteIniString(path, "System", "FilePath", "C:\\keep\\back\\slashes.cus");

    EXPECT_EQ(ReadText(path), "[System]\r\nFilePath=C:\\keep\\back\\slashes.cus\r\n");
}

TEST(IniFileTest, FailedWriteNamesTheFile) {
    TemporaryFolder folder;
    // A folder where the file should be makes the write fail whoever runs the test; file
    // permissions would not stop root.
    std::filesystem::create_directory(folder / "folder.ini");
    WriteText(folder / "System.ini", "[System]\r\nFilePath=/old.cus\r\n");
    // The first two paths cannot be opened for writing. The third can, and is refused for its
    // value: the line break in it would end the entry and start a section of its own. All three
    // raise the same text, with the path as the caller gave it.
    const struct {
        std::string path;
        const char* value;
    } cases[] = {
        {folder / "no such folder/System.ini", "/a.cus"},
        {folder / "folder.ini", "/a.cus"},
        {folder / "System.ini", "/a.cus\r\n[Injected]"},
    };
    for (const auto& c : cases) {
        try {
            WriteIniString(c.path, "System", "FilePath", c.value);
            // Reached only if the write did not throw; without it a silent success would pass.
            ADD_FAILURE() << c.path << " written";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + c.path);
        }
    }
    // The refused value must leave the file as it was, so the check has to come before any
    // writing.
    EXPECT_EQ(ReadText(folder / "System.ini"), "[System]\r\nFilePath=/old.cus\r\n");
}

}  // namespace
}  // namespace tavrix
