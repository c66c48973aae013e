// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

// Not in tavrix::testing: the tests that use the macro name GoogleTest's ::testing unqualified.
namespace tavrix {

// CI=true: the test command has installed and started every component the tests need.
inline bool MissingComponentFails() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace tavrix

// Ends a test that needs a component the test command installs or starts (a JACK server,
// FluidSynth, the ALSA sequencer of the test machine): a skip on a developer's partial set-up,
// a failure under CI=true, where the component's absence means the set-up is broken and a
// skip would hide that the test never ran. `why` is anything a test message takes.
#define SKIP_WITHOUT_COMPONENT(why)                                                   \
    do {                                                                              \
        if (::tavrix::MissingComponentFails()) GTEST_FAIL() << (why) << " (CI=true)"; \
        GTEST_SKIP() << (why);                                                        \
    } while (false)
