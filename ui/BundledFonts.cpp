// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/BundledFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace tavrix {

void AddBundledFonts(const QString& folder) {
    const QDir fonts(folder);
    const QStringList files = fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) return;  // spares the system's font list where nothing is bundled
    const QStringList installed = QFontDatabase::families();
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id < 0) continue;
        bool systemHasAll = true;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            systemHasAll = systemHasAll && installed.contains(family, Qt::CaseInsensitive);
        }
        if (systemHasAll) QFontDatabase::removeApplicationFont(id);
    }
}

}  // namespace tavrix
