// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// Linked into the JACK test executables of ThreadSanitizer builds. libjack's ring buffers and
// shared port buffers are lock-free through plain (volatile) indices in an uninstrumented
// library; ThreadSanitizer sees only the memcpy calls made inside it and reports them as
// races. RtMidi's JACK ports and the tests' peer client use them.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libjack.so.0\n";
}
