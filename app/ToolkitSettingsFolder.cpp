// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/ToolkitSettingsFolder.h"

#include <QSettings>
#include <QStandardPaths>

namespace tavrix {

void KeepToolkitSettingsInCache() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty()) return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, cache);
}

}  // namespace tavrix
