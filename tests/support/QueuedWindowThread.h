// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "device/WindowThread.h"

namespace tavrix::testing {

// The window's thread for tests and benchmarks: posted tasks wait in a queue until the thread
// that plays the window's runs them, either now (RunPending) or in a loop (RunUntilStopped). It
// counts the posts and remembers the longest the queue has been.
class QueuedWindowThread final : public WindowThread {
  public:
    void Post(std::function<void()> task) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ++posts_;
            maxWaiting_ = std::max(maxWaiting_, tasks_.size());
        }
        wake_.notify_one();
    }

    // Runs the tasks waiting now and those they post, in order, on the calling thread; returns
    // how many ran.
    int RunPending() {
        int ran = 0;
        while (auto task = Take(false)) {
            task();
            ++ran;
        }
        return ran;
    }

    // Runs tasks as they come until Stop was called and the queue is empty.
    void RunUntilStopped() {
        while (auto task = Take(true)) task();
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
    }

    std::size_t Posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::size_t MaxWaiting() const {
        std::lock_guard lock(mutex_);
        return maxWaiting_;
    }

  private:
    std::function<void()> Take(bool wait) {
        std::unique_lock lock(mutex_);
        if (wait) wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return {};
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        return task;
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::size_t posts_ = 0;
    std::size_t maxWaiting_ = 0;
    bool stopping_ = false;
};

// The same queue run by a thread of its own, as the toolkit's event loop runs the window's
// thread: tasks run there in order.
class RunningWindowThread final : public WindowThread {
  public:
    RunningWindowThread() : thread_([this] { queue_.RunUntilStopped(); }) {}
    ~RunningWindowThread() override {
        queue_.Stop();
        thread_.join();
    }
    RunningWindowThread(const RunningWindowThread&) = delete;
    RunningWindowThread& operator=(const RunningWindowThread&) = delete;

    void Post(std::function<void()> task) override { queue_.Post(std::move(task)); }

    // Runs fn on the window's thread after every task posted before, and waits for it.
    template <typename Fn>
    auto Call(Fn fn) -> decltype(fn()) {
        std::packaged_task<decltype(fn())()> task(std::move(fn));
        auto result = task.get_future();
        Post([&task] { task(); });
        return result.get();
    }

  private:
    QueuedWindowThread queue_;
    std::thread thread_;
};

}  // namespace tavrix::testing
