#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "device/WindowThread.h"

namespace tavrix {

// A window thread for tests and benchmarks: posted tasks wait in a queue until the thread that
// plays the window's runs them, either now (RunPending) or in a loop (RunUntilStopped). It
// remembers the longest the queue has been.
class MonitorWindowQueue : public WindowThread {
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

    // Runs the tasks waiting now and those they post, on the calling thread.
    void RunPending() {
        while (auto task = Take(false)) task();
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

}  // namespace tavrix
