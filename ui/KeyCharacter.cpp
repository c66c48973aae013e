// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/KeyCharacter.h"

namespace tavrix {

std::optional<char> KeyCharacter(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    const bool control =
        modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<char>(key - Qt::Key_A + 1);
    }
    switch (key) {
        case Qt::Key_Backspace:
            return '\b';
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return '\r';
        case Qt::Key_Escape:
            return '\x1b';
        // Tab moves the focus to the next box and so never types a character into one.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return std::nullopt;
        default:
            break;
    }
    if (text.isEmpty()) return std::nullopt;
    const char16_t first = text.front().unicode();
    if (first < 0x20 || first == 0x7f) return std::nullopt;
    if (first > 0xff) return '?';
    return static_cast<char>(first);
}

}  // namespace tavrix
