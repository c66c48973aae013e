// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QIcon>

namespace tavrix {

// The program's icon, the one its menu entry shows (packaging/org.tavrix.Q7Editor.svg), at the
// sizes window managers and task bars ask for: rendered at build time and embedded in the
// program, so that a window carries it wherever the program runs, installed or not.
QIcon ProgramIcon();

}  // namespace tavrix
