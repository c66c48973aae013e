// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/BoxUndoFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tavrix {

// A shortcut override the box does not accept goes on to the window's shortcuts.
bool BoxUndoFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr || event->type() != QEvent::ShortcutOverride) return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    const bool leftToWindow = (press->matches(QKeySequence::Undo) && !box->isUndoAvailable()) ||
                              (press->matches(QKeySequence::Redo) && !box->isRedoAvailable());
    if (!leftToWindow) return false;
    event->ignore();
    return true;
}

}  // namespace tavrix
