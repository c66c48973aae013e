// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/WindowFont.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <map>

namespace tavrix {

namespace {

// Faces with Arial's advance widths, closest first: Arimo is the face Liberation Sans 2 was
// made from, Nimbus Sans and FreeSans follow Helvetica, whose widths Arial copied. A face of
// other widths (DejaVu Sans is wider) would clip the captions in their fixed boxes.
const QStringList kMetricCompatibleFamilies = {
    QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),         QStringLiteral("Arial"),
    QStringLiteral("Nimbus Sans"),     QStringLiteral("Nimbus Sans L"), QStringLiteral("Helvetica"),
    QStringLiteral("FreeSans")};

// The window's own font, which every widget without a font of its own takes.
constexpr int kBaseHeight = 11;

}  // namespace

const QFont& WindowFont(int pixelHeight) {
    static std::map<int, QFont> fonts;
    auto [font, created] = fonts.try_emplace(pixelHeight);
    if (created) {
        font->second.setFamilies(kMetricCompatibleFamilies);
        font->second.setBold(true);
        font->second.setPixelSize(pixelHeight);
    }
    return font->second;
}

void UseWindowFontForApplication() {
    QApplication::setFont(WindowFont(kBaseHeight));
}

}  // namespace tavrix
