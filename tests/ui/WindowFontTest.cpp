// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "ui/WindowFont.h"

namespace tavrix {
namespace {

// Every height is the installed bold face at exactly that height, and a character the face
// lacks (here Arabic, which Liberation Sans does not have and DejaVu Sans does) still shows
// through a merged face: file and port names in any script stay readable.
TEST(WindowFontTest, EveryHeightIsTheBoldFaceAndLacksNoCharacter) {
    for (const int height : {11, 13, 16, 19, 21, 24, 29, 32, 48}) {
        const QFontInfo info(WindowFont(height));
        EXPECT_EQ(info.family(), "Liberation Sans") << height;
        EXPECT_TRUE(info.bold()) << height;
        EXPECT_EQ(info.pixelSize(), height);
        EXPECT_TRUE(QFontMetrics(WindowFont(height)).inFontUcs4(U'\u0627')) << height;
    }
}

}  // namespace
}  // namespace tavrix
