// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/ToolkitSettingsFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tavrix {
namespace {

// A file dialog that closes writes Qt's settings "QtProject": into the editor's cache folder,
// none into the user's configuration. (The tests' standard folders are Qt's test folders.)
TEST(ToolkitSettingsFolder, TheFileDialogsStateGoesToTheCacheNotTheConfiguration) {
    const QString configuration =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/QtProject.conf");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QFile::remove(configuration);
    QFile::remove(cache + QStringLiteral("/QtProject.conf"));

    KeepToolkitSettingsInCache();
    { QFileDialog dialog(nullptr, QStringLiteral("Open file"), QDir::tempPath()); }

    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/QtProject.conf")));
    EXPECT_FALSE(QFileInfo::exists(configuration)) << configuration.toStdString();
}

}  // namespace
}  // namespace tavrix
