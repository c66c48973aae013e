// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

class QApplication;

namespace tavrix {

// Names the process for the desktop: the application name (which also names the per-user data
// folder), the desktop file. The title "ZVX508" is not set as Qt's display name: the platform
// would append it to every window caption; the boxes take it from kApplicationTitle instead.
// Needs nothing but Qt, so the start-up baselines share it without linking the editor.
void ConfigureApplication(QApplication& application);

}  // namespace tavrix
