// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/CliEventLoop.h"

#include <utility>

namespace tavrix::cli {

void CliEventLoop::Post(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
}

void CliEventLoop::RunFor(std::chrono::milliseconds period) {
    const auto deadline = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        // The predicate is tested before the clock matters, so a task already queued runs even
        // past the deadline; only an empty queue at the deadline ends the loop.
        posted_.wait_until(hold, deadline, [this] { return !tasks_.empty(); });
        if (tasks_.empty()) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Unlocked while the task runs, so it may call Post itself without deadlocking.
        hold.unlock();
        task();
        hold.lock();
    }
}

}  // namespace tavrix::cli
