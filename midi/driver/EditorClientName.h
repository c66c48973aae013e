// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

namespace tavrix::midi {

// The name under which the editor's ports appear to the system's other programs (the ALSA
// client and the JACK client), and by which its own ports are left out of its port lists.
inline constexpr const char* kEditorClientName = "Tavrix-Q7 Editor";

}  // namespace tavrix::midi
