// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

namespace tavrix {

// True only when no process with this id exists on this machine: a process of another user,
// or one the system will not say anything about, counts as running. CMake picks the file for
// the system.
bool ProcessIsGone(unsigned long pid);

}  // namespace tavrix
