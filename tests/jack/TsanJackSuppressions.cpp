// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// Linked into the JACK test executables of ThreadSanitizer builds. Two clients of one process
// share a port buffer: one writes it in its cycle, through libjack, the other reads it in a
// later cycle, and the server orders the cycles through libjack's synchronisation across
// processes, which ThreadSanitizer does not see: it reports the copies as races.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libjack.so.0\n";
}
