// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

namespace tavrix {

// Keeps what Qt stores of its own out of the user's configuration: Qt's file dialog writes its
// state (sidebar, history, last folder, view) to Qt's settings "QtProject" whenever a dialog
// closes, by default ~/.config/QtProject.conf, a file the editor never asked for beside the one
// settings file it has (System.ini). Qt's settings of the user's scope go to the editor's
// cache folder instead (~/.cache/tavrix-q7-editor), where losing them loses nothing: the editor
// tells each dialog the folder it starts in.
//
// On Windows Qt keeps these settings in the registry (HKEY_CURRENT_USER\Software\QtProject),
// which cannot be moved; the system's own file dialog keeps its recent folders there too.
//
// Call after the application has its name and before the first dialog.
void KeepToolkitSettingsInCache();

}  // namespace tavrix
