// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/ApplicationIdentity.h"

#include <QApplication>

namespace tavrix {

void ConfigureApplication(QApplication& application) {
    application.setApplicationName(QStringLiteral("tavrix-q7-editor"));
    application.setDesktopFileName(QStringLiteral("org.tavrix.Q7Editor"));
}

}  // namespace tavrix
