// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/TimeLimitedCall.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tavrix::midi {
namespace {

using namespace std::chrono_literals;

// A call that blocks until the test releases it, as jack_client_open does on a stuck libjack.
class Gate {
  public:
    void Wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        opened_.wait(lock, [this] { return open_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    int Waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int waiting_ = 0;
};

// What a late call returns: it says on which thread it was destroyed.
struct Late {
    Late(std::atomic<bool>& destroyedFlag, std::thread::id& destroyedThread)
        : destroyed(destroyedFlag), destroyedOn(destroyedThread) {}
    Late(const Late&) = delete;
    Late& operator=(const Late&) = delete;
    std::atomic<bool>& destroyed;
    std::thread::id& destroyedOn;
    ~Late() {
        destroyedOn = std::this_thread::get_id();
        destroyed = true;
    }
};

TEST(TimeLimitedCallTest, ACallInTimeGivesItsResultOrItsError) {
    TimeLimitedCall<int> call;
    EXPECT_EQ(call.Run([] { return 42; }, 10s), 42);
    EXPECT_THROW(call.Run([]() -> int { throw std::runtime_error("refused"); }, 10s),
                 std::runtime_error);
}

// Each call starts while the thread of the one before is ending: under Wine a thread started
// then now and then stalled for seconds, so a caller saw a system that answers as one that
// does not.
TEST(TimeLimitedCallTest, CallsInARowEachGiveTheirResult) {
    TimeLimitedCall<int> call;
    int answered = 0;
    for (int i = 0; i < 300; ++i) answered += call.Run([i] { return i; }, 10s) == i ? 1 : 0;
    EXPECT_EQ(answered, 300);
}

TEST(TimeLimitedCallTest, ACallThatBlocksIsGivenUpAndWhatItGivesLateIsDestroyedOnItsThread) {
    Gate gate;
    std::atomic<bool> destroyed{false};
    std::thread::id destroyedOn;
    int calls = 0;
    TimeLimitedCall<std::unique_ptr<Late>> call;
    auto blocking = [&] {
        ++calls;
        gate.Wait();
        return std::make_unique<Late>(destroyed, destroyedOn);
    };

    EXPECT_FALSE(call.Run(blocking, 50ms));
    // While the first call still blocks, no second one starts: a caller that retries would
    // pile up blocked threads.
    EXPECT_FALSE(call.Run(blocking, 50ms));
    EXPECT_EQ(gate.Waiting(), 1);

    gate.Open();
    while (!destroyed) std::this_thread::sleep_for(1ms);
    EXPECT_NE(destroyedOn, std::this_thread::get_id());
    EXPECT_EQ(calls, 1);
    // Once the blocked call has returned, the next one runs.
    std::atomic<bool> unused{false};
    std::thread::id unusedOn;
    const auto result = call.Run([&] { return std::make_unique<Late>(unused, unusedOn); }, 10s);
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
}

}  // namespace
}  // namespace tavrix::midi
