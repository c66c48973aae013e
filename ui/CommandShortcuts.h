// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

class QWidget;

namespace tavrix {

// Keyboard shortcuts for the file commands: Ctrl+N (NEW), Ctrl+O (OPEN), Ctrl+S (SAVE) and
// Ctrl+Shift+S (EXPORT). A shortcut clicks its command label, so it runs exactly the handler
// a mouse click runs, guarded the same way; each label's tooltip names its shortcut.
//
// window is the editor window holding the command labels "BtnNEW", "BtnOpen", "BtnSave" and
// "BtnExport"; the shortcuts are its children and act while it is the active window.
void InstallCommandShortcuts(QWidget& window);

}  // namespace tavrix
