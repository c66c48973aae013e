// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/InputDelivery.h"

#include <ctime>
#include <future>

namespace tavrix::midi {

// Carries input events through a ring to one delivery thread, which finds the port by its tag and
// feeds that port's parser. Changes to the port map run on the same thread, so the map needs no
// lock. Each pass empties the ring, then runs the queued tasks, then idle. The thread starts after
// the semaphore is initialised and is joined before the semaphore is destroyed.
InputDelivery::InputDelivery(std::size_t ringBytes, std::function<void()> idle)
    : ring_(ringBytes), idle_(std::move(idle)) {
    sem_init(&wakeup_, 0, 0);
    thread_ = std::thread([this] { Run(); });
}

InputDelivery::~InputDelivery() {
    stopping_.store(true);
    sem_post(&wakeup_);
    thread_.join();
    sem_destroy(&wakeup_);
}

bool InputDelivery::Push(uint32_t port, std::span<const uint8_t> bytes) noexcept {
    return ring_.Push(bytes, port);
}

void InputDelivery::Wake() noexcept {
    // One post stands for all wakes until Run lowers the flag, so the semaphore's count does not
    // grow with each event.
    if (!wakePending_.exchange(true)) sem_post(&wakeup_);
}

void InputDelivery::Run() {
    while (!stopping_.load()) {
        timespec until{};
        // sem_timedwait expects an absolute time on this clock. Its result is not needed: a
        // timeout or a signal merely leads to one more pass.
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += 1;
        sem_timedwait(&wakeup_, &until);
        // Lowered before the ring is read: an event pushed from here on wakes the thread again.
        wakePending_.store(false);
        DeliverPending();
        RunTasks();
        if (idle_) idle_();
    }
}

void InputDelivery::DeliverPending() {
    while (ring_.PopTagged(
        [this](uint32_t tag, std::span<const uint8_t> bytes) { Deliver(tag, bytes); })) {
    }
}

void InputDelivery::Deliver(uint32_t tag, std::span<const uint8_t> bytes) {
    const auto it = ports_.find(tag);
    if (it == ports_.end()) return;
    if (bytes.empty()) {
        it->second->parser.Abandon();
    } else {
        it->second->parser.Feed(bytes);
    }
}

void InputDelivery::RunTasks() {
    std::vector<std::function<void()>> tasks;
    {
        // The list is swapped out under the lock and run without it, so other threads can queue
        // tasks while these run.
        std::lock_guard lock(tasksMutex_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
}

void InputDelivery::RunThere(const std::function<void()>& task) {
    if (OnDeliveryThread()) {
        DeliverPending();
        task();
        return;
    }
    std::promise<void> finished;
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.emplace_back([&] {
            // The thread may have passed the ring before the caller's last push.
            DeliverPending();
            task();
            finished.set_value();
        });
    }
    sem_post(&wakeup_);
    // The queued task refers to locals of this call, so the call must not return before the task
    // has set finished.
    finished.get_future().wait();
}

void InputDelivery::Attach(uint32_t port, MidiReceiver& receiver) {
    RunThere([&] { ports_[port] = std::make_unique<Port>(receiver); });
}

void InputDelivery::Detach(uint32_t port) {
    RunThere([&] {
        const auto it = ports_.find(port);
        if (it == ports_.end()) return;
        // Must come before erase, or the held part of a SysEx message would vanish with the
        // parser.
        it->second->parser.Flush();
        ports_.erase(it);
    });
}

void InputDelivery::WaitUntilIdle() {
    RunThere([] {});
}

}  // namespace tavrix::midi
