// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ThemeIndependentPalette.h"

#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace tavrix {

namespace {

QPalette WithEveryRoleSet(QPalette palette) {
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

}  // namespace

// Every widget of the window asks for it: the roles are set once for each style.
QPalette ThemeIndependentPalette(const QWidget& widget) {
    static QPointer<QStyle> madeFor;  // null again once that style is deleted
    static QPalette independent;
    QStyle* style = widget.style();
    if (madeFor != style) {
        madeFor = style;
        independent = WithEveryRoleSet(style->standardPalette());
    }
    return independent;
}

}  // namespace tavrix
