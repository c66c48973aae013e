// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "model/UserTexts.h"

namespace tavrix {

// The editor's top-level window without its contents: the same size, caption, opacity and
// place on the screen, so a probe built on it pays what any window of that kind pays.
inline void MakeLikeEditorWindow(QWidget& window) {
    window.setWindowTitle(QString::fromLatin1(kWindowCaption));
    window.resize(1070, 562);
    window.setWindowOpacity(240.0 / 255.0);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

}  // namespace tavrix
