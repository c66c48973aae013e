// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "device/PortChangeDebounce.h"
#include "midi/driver/MidiDriver.h"
#include "usb/UsbMonitor.h"

namespace tavrix {

// Runs re-discovery on the window's thread once the system's port changes have settled: the
// MIDI system's port notification (on one of its threads) and the USB monitor's events feed a
// PortChangeDebounce, and a single-shot timer runs rediscover when the burst is due. A
// rediscover that must be asked again later (false) is asked again after the settle time. A
// MIDI system that does not tell its changes is looked at every kPollInterval instead (its
// unchanged ports cost a listing, nothing more).
//
// Built and destroyed on the window's thread; window must outlive the MIDI system's threads
// (the notification posts to it). The driver and the USB monitor must outlive the watch.
class PortChangeWatch {
  public:
    // Runs the re-discovery; false: ask again later. Called on the window's thread through
    // guard, which keeps its errors in the event loop's boundary.
    using Rediscover = std::function<bool()>;
    using Guard = std::function<void(const std::function<void()>&)>;

    static constexpr std::chrono::milliseconds kPollInterval{2000};

    PortChangeWatch(QObject& window, midi::MidiDriver& driver, UsbMonitor* usb,
                    Rediscover rediscover, Guard guard);
    // Stops the notification; a task already posted finds the watch gone and does nothing.
    ~PortChangeWatch();
    PortChangeWatch(const PortChangeWatch&) = delete;
    PortChangeWatch& operator=(const PortChangeWatch&) = delete;

  private:
    // Shared with the tasks the notification posts, which may run after the watch is gone.
    struct Post {
        std::atomic<bool> pending{false};
        PortChangeWatch* watch = nullptr;  // window's thread only
    };

    void Changed();
    void Arm();
    void Check();

    QObject& window_;
    midi::MidiDriver& driver_;
    UsbMonitor* usb_;
    Rediscover rediscover_;
    Guard guard_;
    PortChangeDebounce debounce_;
    std::shared_ptr<Post> post_ = std::make_shared<Post>();
    QTimer due_;
    QTimer poll_;
    std::unique_ptr<QSocketNotifier> usbNotifier_;
};

}  // namespace tavrix
