// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/CliEventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavrix::cli {
namespace {

using Clock = CliEventLoop::Clock;

// Far enough that only the condition can end the wait: a limit, not a timing requirement.
Clock::time_point Later() {
    return Clock::now() + std::chrono::minutes(5);
}

TEST(CliEventLoop, EndsTheWaitOnceTheConditionHoldsHoweverItIsSet) {
    CliEventLoop loop;
    // Set on another thread, which then wakes the loop, as the MIDI thread does.
    std::atomic<bool> flag{false};
    std::thread setter([&] {
        flag = true;
        loop.Wake();
    });
    EXPECT_TRUE(loop.RunUntil([&] { return flag.load(); }, Later()));
    setter.join();

    // Set by a posted task, which runs on the loop's thread.
    bool fromTask = false;
    std::thread poster([&] { loop.Post([&] { fromTask = true; }); });
    EXPECT_TRUE(loop.RunUntil([&] { return fromTask; }, Later()));
    poster.join();

    // A task posted before the wait began runs in it.
    bool early = false;
    loop.Post([&] { early = true; });
    EXPECT_TRUE(loop.RunUntil([&] { return early; }, Later()));
}

TEST(CliEventLoop, GivesUpAtTheDeadlineAfterRunningWhatWasPosted) {
    CliEventLoop loop;
    int ran = 0;
    loop.Post([&] { ++ran; });
    loop.Post([&] { ++ran; });
    EXPECT_FALSE(loop.RunUntil([] { return false; }, Clock::now()));
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace tavrix::cli
