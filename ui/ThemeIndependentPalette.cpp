// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ThemeIndependentPalette.h"

#include <QStyle>
#include <QWidget>

namespace tavrix {

QPalette ThemeIndependentPalette(const QWidget& widget) {
    QPalette palette = widget.style()->standardPalette();
    // A role that is set is neither inherited from the parent nor taken from the application's
    // palette, now or after a theme change.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            if (colorRole == QPalette::NoRole) continue;
            palette.setBrush(group, colorRole, palette.brush(group, colorRole));
        }
    }
    return palette;
}

}  // namespace tavrix
