// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "device/SyncView.h"

namespace tavrix {

// Watches for the device's answer to one synchronisation command: on each tick of its 100 ms
// timer it looks at the answer flag, which the MIDI input thread sets; the first tick that
// finds it set reports success. After 11 ticks without it the watcher gives up and tells the
// view, which says so (the commands' own boxes stay as they were: only success has one).
//
// States: Idle (timer off), Waiting (timer on, from Start until the flag is found or the 11th
// tick passes), Reporting (timer off, the success box is open, the progress bar at 100).
// Used on the window's thread only; the flag is shared with the MIDI thread.
class SyncWatcher {
  public:
    enum class State { Idle, Waiting, Reporting };

    static constexpr int32_t kMaxTicks = 11;

    // silenceText goes to the view's ShowDeviceSilent when the watcher gives up.
    SyncWatcher(SyncDirection direction, std::atomic<bool>& answerFlag, std::string successText,
                std::string silenceText, SyncView& view);

    // Counts the ticks from zero again and switches the timer on. The command has cleared the
    // flag before sending; a watcher that was Waiting waits another kMaxTicks ticks.
    void Start();
    // One tick of the timer. A tick that reaches a watcher that is not Waiting (one already
    // queued when the timer was switched off) does nothing.
    void Tick();

    State CurrentState() const { return state_; }
    // Ticks since the last Start.
    int32_t Ticks() const { return ticks_; }

  private:
    void ReportSuccess();
    void StopTimer();

    SyncDirection direction_;
    std::atomic<bool>& answerFlag_;
    std::string successText_;
    std::string silenceText_;
    SyncView& view_;
    State state_ = State::Idle;
    int32_t ticks_ = 0;
};

}  // namespace tavrix
