#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "device/WindowThread.h"

namespace tavrix::testing {

// Keeps posted tasks until the test, playing the window's thread, runs them.
class QueuedWindowThread final : public WindowThread {
  public:
    void Post(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }

    // Runs the tasks posted so far, in order; returns how many ran.
    int RunPending() {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) task();
        return static_cast<int>(tasks.size());
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// A window thread of its own, as the toolkit's event loop runs it: tasks run there in order.
class RunningWindowThread final : public WindowThread {
  public:
    RunningWindowThread() : thread_([this] { Loop(); }) {}
    ~RunningWindowThread() override {
        Post({});
        thread_.join();
    }

    void Post(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        wake_.notify_one();
    }

    // Runs fn on the window's thread after every task posted before, and waits for it.
    template <typename Fn>
    auto Call(Fn fn) -> decltype(fn()) {
        std::packaged_task<decltype(fn())()> task(std::move(fn));
        auto result = task.get_future();
        Post([&task] { task(); });
        return result.get();
    }

  private:
    void Loop() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !tasks_.empty(); });
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            if (!task) return;
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::thread thread_;
};

}  // namespace tavrix::testing
