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
// in a queue and run on the thread that calls RunFor, in posting order. Tasks still waiting
// when the loop is destroyed are dropped without running.
class CliEventLoop final : public WindowThread {
  public:
    void Post(std::function<void()> task) override;

    // Runs posted tasks as they come until the time has passed; the period of one timer tick.
    void RunFor(std::chrono::milliseconds period);

  private:
    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace tavrix::cli
