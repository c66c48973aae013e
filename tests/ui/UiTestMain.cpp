// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "ui/ProgramFolder.h"

// Widget tests need the application object. They run on the offscreen platform, which CTest
// also selects; setting it here lets test discovery and a bare run work without a display.
int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
    // The offscreen platform on Windows knows the faces of one folder only, not the system's:
    // the faces the build put beside this program (the window's face, as the Windows package
    // carries it, and one for other scripts). Named here, since Wine does not hand variables
    // starting with QT_ to Windows programs.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR",
                QString::fromStdString(tavrix::ExecutableFolder() + "fonts").toLocal8Bit());
    }
#endif
    // The per-user folders the editor may use are the tests' own, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
