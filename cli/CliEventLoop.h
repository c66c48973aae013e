// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "device/WindowThread.h"

namespace tavrix::cli {

// The command line's stand-in for the window's thread: tasks posted from the MIDI thread wait
// in a queue and run on the thread that calls RunUntil, in posting order. Tasks still waiting
// when the loop is destroyed are dropped without running.
class CliEventLoop final : public WindowThread {
  public:
    using Clock = std::chrono::steady_clock;

    void Post(std::function<void()> task) override;

    // From any thread: something that done (below) looks at may have changed.
    void Wake();

    // Runs posted tasks as they come until done() holds or the deadline has passed; done is
    // asked on this thread after each wake-up and each task. True when done() held.
    bool RunUntil(const std::function<bool()>& done, Clock::time_point deadline);

  private:
    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    bool woken_ = false;
};

}  // namespace tavrix::cli
