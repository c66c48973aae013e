// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include "ui/BundledFonts.h"
#include "ui/WindowFont.h"

namespace tavrix {
namespace {

// The build puts the window's face into "fonts" beside this program, as the Windows package
// does beside the editor. Once added, the window's text is drawn in the face its fixed layout
// was measured with, whether the system has that face or not (a Windows system has Arial only).
TEST(BundledFontsTest, TheWindowIsDrawnInItsOwnFaceOnceTheBundledFontsAreAdded) {
    AddBundledFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    EXPECT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")));
    for (int pixelHeight : {11, 13, 16}) {
        const QFontInfo resolved(WindowFont(pixelHeight));
        EXPECT_EQ(resolved.family(), QStringLiteral("Liberation Sans")) << pixelHeight;
        EXPECT_TRUE(resolved.bold()) << pixelHeight;
    }
}

}  // namespace
}  // namespace tavrix
