// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/PortChangeDebounce.h"

#include <algorithm>

namespace tavrix {

// Keeps just the first and last change of a burst and works out the due time from them on demand;
// a set first_ means that a burst is open.
PortChangeDebounce::PortChangeDebounce(Clock::duration settle, Clock::duration longest)
    : settle_(settle), longest_(std::max(settle, longest)) {}

void PortChangeDebounce::Changed(Clock::time_point now) {
    if (!first_) {
        first_ = now;
        last_ = now;
        return;
    }
    last_ = std::max(last_, now);
}

std::optional<PortChangeDebounce::Clock::time_point> PortChangeDebounce::DueAt() const {
    if (!first_) return std::nullopt;
    // With the defaults, changes at 0 and 150 ms fall due at 350 ms; changes that keep coming
    // every 100 ms fall due at 2000 ms.
    return std::min(last_ + settle_, *first_ + longest_);
}

bool PortChangeDebounce::TakeDue(Clock::time_point now) {
    const std::optional<Clock::time_point> due = DueAt();
    if (!due || now < *due) return false;
    first_.reset();
    return true;
}

}  // namespace tavrix
