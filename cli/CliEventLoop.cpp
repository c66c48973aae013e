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

void CliEventLoop::Wake() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        woken_ = true;
    }
    posted_.notify_one();
}

bool CliEventLoop::RunUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        // A wake-up that came before this call is not lost: woken_ stays set until it is seen.
        woken_ = false;
        hold.unlock();
        if (done()) return true;
        hold.lock();
        posted_.wait_until(hold, deadline, [this] { return !tasks_.empty() || woken_; });
        if (tasks_.empty() && !woken_) return false;
        while (!tasks_.empty()) {
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            hold.unlock();
            task();
            hold.lock();
        }
    }
}

}  // namespace tavrix::cli
