// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QString>

namespace tavrix {

// Adds the TrueType fonts in folder (the portable Windows package carries the window's face in
// "fonts" beside the program) for this process, each only when the system lacks its family:
// the fixed layout was measured in that face, and an installed copy is preferred to ours. A
// missing folder adds nothing. Call before the first widget is built, so that no widget has
// resolved its font yet. Window thread only; needs the QGuiApplication.
void AddBundledFonts(const QString& folder);

}  // namespace tavrix
