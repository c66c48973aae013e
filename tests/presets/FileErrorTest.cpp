// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/FileError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tavrix {
namespace {

// Pins the message FileError builds from an errno value and that the value can be read back from
// it. Several values share one wording, while those without their own get "I/O error" and the
// number.
TEST(FileErrorTest, CarriesTheRunTimeLibraryWordingOfTheErrno) {
    // The 5 and 24 in the expected texts are the numeric values of EIO and EMFILE, so those rows
    // hold only on platforms that number them so.
    const struct {
        int errnoValue;
        const char* text;
    } cases[] = {
        {ENOENT, "File not found"},     {ENOTDIR, "File not found"},
        {EACCES, "File access denied"}, {EPERM, "File access denied"},
        {EROFS, "File access denied"},  {EISDIR, "File access denied"},
        {ENOSPC, "Disk full"},
#ifdef EDQUOT  // no disk quotas on Windows
        {EDQUOT, "Disk full"},
#endif
        {EIO, "I/O error 5"},           {EMFILE, "I/O error 24"},
    };
    for (const auto& c : cases) {
        const FileError error(c.errnoValue);
        EXPECT_STREQ(error.what(), c.text) << "errno " << c.errnoValue;
        EXPECT_EQ(error.ErrnoValue(), c.errnoValue);
    }
}

}  // namespace
}  // namespace tavrix
