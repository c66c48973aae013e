// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdio>
#include <cstdlib>

namespace tavrix::fuzz {

// A property that every input must keep. A broken one aborts, so that libFuzzer keeps the
// input as a crash like any sanitizer report.
inline void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace tavrix::fuzz
