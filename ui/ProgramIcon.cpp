// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ProgramIcon.h"

#include <QDir>
#include <QString>

namespace tavrix {

QIcon ProgramIcon() {
    // The build embeds one picture a size, ":/icons/<size>.png" (ui/CMakeLists.txt).
    const QDir folder(QStringLiteral(":/icons"));
    QIcon icon;
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const int size = name.chopped(4).toInt();
        icon.addFile(folder.filePath(name), QSize(size, size));
    }
    return icon;
}

}  // namespace tavrix
