// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/SyncWatcher.h"

#include <utility>

namespace tavrix {

namespace {

// Drives one wait for the device's answer: Start arms the timer, Tick polls the shared flag, and
// the wait ends in either a success box or a silence report.
constexpr int32_t kProgressDone = 100;
constexpr int32_t kProgressNone = 0;

}  // namespace

SyncWatcher::SyncWatcher(SyncDirection direction, std::atomic<bool>& answerFlag,
                         std::string successText, std::string silenceText, SyncView& view)
    : direction_(direction),
      answerFlag_(answerFlag),
      successText_(std::move(successText)),
      silenceText_(std::move(silenceText)),
      view_(view) {}

void SyncWatcher::Start() {
    ticks_ = 0;
    state_ = State::Waiting;
    view_.SetSyncTimer(direction_, true);
}

void SyncWatcher::Tick() {
    if (state_ != State::Waiting) return;
    if (answerFlag_.load()) ReportSuccess();
    ++ticks_;
    // ReportSuccess has left Waiting by now, so a flag found on the 11th tick is not also reported
    // as silence.
    if (ticks_ >= kMaxTicks && state_ == State::Waiting) {
        StopTimer();
        view_.ShowDeviceSilent(silenceText_);
    }
}

void SyncWatcher::ReportSuccess() {
    StopTimer();
    // Must follow StopTimer, which sets Idle. Ticks arriving while the box is open then return
    // early.
    state_ = State::Reporting;
    view_.SetSyncProgress(direction_, kProgressDone);
    view_.ShowInformation(successText_);
    answerFlag_.store(false);
    view_.SetSyncProgress(direction_, kProgressNone);
    state_ = State::Idle;
}

void SyncWatcher::StopTimer() {
    view_.SetSyncTimer(direction_, false);
    state_ = State::Idle;
}

}  // namespace tavrix
