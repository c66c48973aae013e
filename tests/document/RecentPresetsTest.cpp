// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/RecentPresets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "presets/IniFile.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

// Runs the recent-presets list against a temporary folder and checks its order, its limit of eight
// and what reaches the disk. Add stores the list in Recent.ini without a separate save call,
// newest entry under File1. A second object on the same folder starts empty and has the entries
// only after Load.
TEST(RecentPresetsTest, KeepsTheEightNewestWithoutRepeatsAcrossStarts) {
    testing::TemporaryFolder folder;
    RecentPresets recent(folder.path());
    // After ten additions the newest eight are 10 down to 3; adding 5 again moves it to the front
    // rather than storing it twice, so 3 stays.
    for (int i = 1; i <= 10; ++i) recent.Add("/p/" + std::to_string(i) + ".cus");
    recent.Add("/p/5.cus");
    const std::vector<std::string> expected = {"/p/5.cus", "/p/10.cus", "/p/9.cus", "/p/8.cus",
                                               "/p/7.cus", "/p/6.cus",  "/p/4.cus", "/p/3.cus"};
    EXPECT_EQ(recent.Entries(), expected);

    RecentPresets next(folder.path());
    EXPECT_TRUE(next.Entries().empty());
    next.Load();
    EXPECT_EQ(next.Entries(), expected);
    EXPECT_EQ(ReadIniString(folder.path() + "Recent.ini", "Recent", "File1"), "/p/5.cus");
}

TEST(RecentPresetsTest, LeavesTheSettingsFileAloneAndReadsAMissingListAsEmpty) {
    testing::TemporaryFolder folder;
    const std::string settings = folder.path() + "System.ini";
    WriteIniString(settings, "System", "FilePath", "/p/start.cus");
    // Binary mode compares the exact bytes, line endings included.
    const auto contents = [&settings] {
        std::ifstream file(settings, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string before = contents();

    RecentPresets recent(folder.path());
    recent.Load();
    EXPECT_TRUE(recent.Entries().empty());
    recent.Add("/p/live.cus");
    EXPECT_EQ(contents(), before);
}

}  // namespace
}  // namespace tavrix
