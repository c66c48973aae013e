#include "presets/PresetPaths.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

TEST(PresetPathsTest, ExportPathGetsThePresetExtension) {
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

}  // namespace
}  // namespace tavrix
