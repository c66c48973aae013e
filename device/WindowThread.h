// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <functional>

namespace tavrix {

// Carries work from a MIDI thread to the window's thread. Post may be called from any thread;
// the task runs later on the window's thread, in posting order. Callers that may post at a
// high rate keep their own "pending" flag so that at most one of their tasks waits at a time.
class WindowThread {
  public:
    virtual ~WindowThread() = default;
    virtual void Post(std::function<void()> task) = 0;
};

}  // namespace tavrix
