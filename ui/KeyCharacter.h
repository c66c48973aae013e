// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QString>
#include <Qt>
#include <optional>

namespace tavrix {

// The character a key press types, as an edit box's key filter sees it: Ctrl+letter gives its
// control code (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24), Backspace 8, Return and Enter 13, Escape 27,
// a printable key its character (a '?' stands for one beyond Latin-1). Keys that type nothing
// (Tab, which moves the focus, Delete, arrows, Home, function keys, a bare modifier) give no
// character.
std::optional<char> KeyCharacter(int key, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace tavrix
