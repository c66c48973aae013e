// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/PresetPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrix {
namespace {

// Pins how a preset's path and shown name are derived from text. WithPresetExtension swaps or adds
// the extension, and PresetDisplayName strips folder and extension. Both must look for the last
// dot within the file name alone, which depends on what separates folders on the platform.
TEST(PresetPathsTest, ExportPathGetsThePresetExtension) {
    // Just the last extension is replaced, so "live.set.txt" keeps "live.set", and a lone final
    // dot counts as an empty extension.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/home/me/backup.txt", "/home/me/backup.cus"},
        {"/home/me/backup", "/home/me/backup.cus"},
        {"/home/me/backup.cus", "/home/me/backup.cus"},
        {"/home/me/live.set.txt", "/home/me/live.set.cus"},
        {"/home/my.sets/backup", "/home/my.sets/backup.cus"},
        {"/home/me/backup.", "/home/me/backup.cus"},
        {"backup.txt", "backup.cus"},
        {"/home/J\xC3\xB6rg/s\xC3\xA4tze.txt", "/home/J\xC3\xB6rg/s\xC3\xA4tze.cus"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithPresetExtension(c.chosen), c.written) << c.chosen;
}

TEST(PresetPathsTest, DisplayNameDropsFolderAndExtension) {
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/sets/live set.cus", "live set"},
        {"/my.sets/live", "live"},
        {"/sets/live.set.cus", "live.set"},
        {"customer.cus", "customer"},
    };
    for (const auto& c : cases) EXPECT_EQ(PresetDisplayName(c.path), c.shown) << c.path;
}

// Windows separates folders with a backslash as well; elsewhere a backslash is part of a name.
TEST(PresetPathsTest, BackslashSeparatesFoldersOnlyOnWindows) {
    const bool windows = std::filesystem::path::preferred_separator == '\\';
    EXPECT_EQ(PresetDisplayName("C:\\Users\\J\xC3\xB6rg\\live.set.cus"),
              windows ? "live.set" : "C:\\Users\\J\xC3\xB6rg\\live.set");
    // Without backslash separators the whole text is one name whose last dot precedes "old", so
    // everything from that dot on is replaced.
    EXPECT_EQ(WithPresetExtension("C:\\sets.old\\backup"),
              windows ? "C:\\sets.old\\backup.cus" : "C:\\sets.cus");
}

}  // namespace
}  // namespace tavrix
