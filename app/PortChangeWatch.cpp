// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/PortChangeWatch.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <utility>

namespace tavrix {

// Gathers port and USB changes into a debounce and runs the rediscovery when its single-shot timer
// finds the burst due. Every source ends in Changed, which records the time and arms the timer;
// Check then takes the burst and arms again.
PortChangeWatch::PortChangeWatch(QObject& window, midi::MidiDriver& driver, UsbMonitor* usb,
                                 Rediscover rediscover, Guard guard)
    : window_(window),
      driver_(driver),
      usb_(usb),
      rediscover_(std::move(rediscover)),
      guard_(std::move(guard)) {
    post_->watch = this;
    due_.setSingleShot(true);
    QObject::connect(&due_, &QTimer::timeout, [this] { Check(); });
    // A flood of changes posts one task at a time: the flag flips back in the task.
    const bool tells = driver_.NotifyPortChanges([post = post_, &window = window_] {
        // Three notifications before the task runs post one task: the first finds false, the
        // others true.
        if (post->pending.exchange(true)) return;
        QMetaObject::invokeMethod(
            &window,
            [post] {
                // Cleared before Changed runs, so that a notification arriving meanwhile posts a
                // new task and is not lost.
                post->pending.store(false);
                if (post->watch != nullptr) post->watch->Changed();
            },
            Qt::QueuedConnection);
    });
    if (!tells) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Changed(); });
        poll_.start(static_cast<int>(kPollInterval.count()));
    }
    if (usb_ != nullptr) {
        usbNotifier_ = std::make_unique<QSocketNotifier>(usb_->Fd(), QSocketNotifier::Read);
        QObject::connect(usbNotifier_.get(), &QSocketNotifier::activated, [this] {
            if (usb_->TakeDeviceEvents()) Changed();
        });
    }
}

PortChangeWatch::~PortChangeWatch() {
    driver_.NotifyPortChanges({});
    post_->watch = nullptr;
}

void PortChangeWatch::Changed() {
    debounce_.Changed(PortChangeDebounce::Clock::now());
    Arm();
}

void PortChangeWatch::Arm() {
    const auto due = debounce_.DueAt();
    if (!due) return;
    // Rounded up so that the timer does not fire early: 1.2 ms left gives 2 ms. A time already
    // past gives 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        std::max(*due - PortChangeDebounce::Clock::now(), PortChangeDebounce::Clock::duration{}));
    due_.start(static_cast<int>(wait.count()));
}

void PortChangeWatch::Check() {
    const auto now = PortChangeDebounce::Clock::now();
    if (debounce_.TakeDue(now)) {
        // Starts true, so a rediscovery whose error the guard keeps is not asked again until the
        // next change.
        bool done = true;
        guard_([&] { done = rediscover_(); });
        // Asked again once the device has answered: the next burst starts now.
        if (!done) debounce_.Changed(PortChangeDebounce::Clock::now());
    }
    Arm();
}

}  // namespace tavrix
