// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/PortChangeDebounce.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

using namespace std::chrono_literals;
using Clock = PortChangeDebounce::Clock;

// A fake clock: every time is an offset from one start.
struct Timeline {
    Clock::time_point At(Clock::duration offset) const { return start + offset; }
    Clock::time_point start = Clock::time_point{} + 1h;
};

TEST(PortChangeDebounce, NothingIsDueWithoutAChange) {
    PortChangeDebounce debounce(200ms, 2s);
    const Timeline t;
    EXPECT_FALSE(debounce.DueAt());
    EXPECT_FALSE(debounce.TakeDue(t.At(10s)));
}

// A device registers its input and its output a few milliseconds apart, and a bridge adds its
// own pair later: one discovery, once the last of them has settled.
TEST(PortChangeDebounce, BurstOfChangesIsTakenOnceAfterTheLast) {
    PortChangeDebounce debounce(200ms, 2s);
    const Timeline t;
    for (auto offset : {0ms, 3ms, 120ms, 250ms}) debounce.Changed(t.At(offset));

    EXPECT_EQ(debounce.DueAt(), t.At(450ms));
    EXPECT_FALSE(debounce.TakeDue(t.At(449ms)));
    EXPECT_TRUE(debounce.TakeDue(t.At(450ms)));
    EXPECT_FALSE(debounce.TakeDue(t.At(451ms)));
    EXPECT_FALSE(debounce.DueAt());
}

// A timer that fires late still takes the burst, and takes it only once.
TEST(PortChangeDebounce, LateCheckTakesTheBurstOnce) {
    PortChangeDebounce debounce(200ms, 2s);
    const Timeline t;
    debounce.Changed(t.At(0ms));
    EXPECT_TRUE(debounce.TakeDue(t.At(5s)));
    EXPECT_FALSE(debounce.TakeDue(t.At(6s)));
}

TEST(PortChangeDebounce, SystemThatKeepsChangingIsLookedAtByTheLongestWait) {
    PortChangeDebounce debounce(200ms, 1s);
    const Timeline t;
    Clock::duration offset = 0ms;
    int taken = 0;
    for (; offset < 2500ms; offset += 100ms) {
        debounce.Changed(t.At(offset));
        if (debounce.TakeDue(t.At(offset))) ++taken;
    }
    // Changes every 100 ms never settle for 200 ms: discovery runs at 1 s and at 2.1 s (the
    // second burst began at 1.1 s).
    EXPECT_EQ(taken, 2);
}

TEST(PortChangeDebounce, ChangeAfterATakenBurstStartsANewOne) {
    PortChangeDebounce debounce(200ms, 2s);
    const Timeline t;
    debounce.Changed(t.At(0ms));
    ASSERT_TRUE(debounce.TakeDue(t.At(200ms)));

    debounce.Changed(t.At(3s));
    EXPECT_EQ(debounce.DueAt(), t.At(3200ms));
    EXPECT_FALSE(debounce.TakeDue(t.At(3100ms)));
    EXPECT_TRUE(debounce.TakeDue(t.At(3200ms)));
}

}  // namespace
}  // namespace tavrix
