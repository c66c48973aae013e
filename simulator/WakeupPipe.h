// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

namespace tavrix::simulator {

// A pipe that wakes the simulator's main loop out of poll(): the MIDI callback notifies it
// when it has queued a message, the signal handler when SIGINT or SIGTERM arrived. Both ends
// are non-blocking, so Notify never waits; when the pipe is full a wake-up is pending anyway.
class WakeupPipe {
  public:
    // Throws std::system_error when the pipe cannot be made.
    WakeupPipe();
    ~WakeupPipe();
    WakeupPipe(const WakeupPipe&) = delete;
    WakeupPipe& operator=(const WakeupPipe&) = delete;

    // Async-signal-safe and lock-free: one write() of one byte, whose failure is ignored.
    void Notify() const noexcept;
    // The descriptor to poll for reading.
    int ReadDescriptor() const noexcept { return fds_[0]; }
    // Reads every pending wake-up; called by the main loop after poll() reported it.
    void Drain() const noexcept;

    // For a signal handler, which has no object to call: the write end of the pipe.
    int WriteDescriptor() const noexcept { return fds_[1]; }

  private:
    int fds_[2] = {-1, -1};
};

}  // namespace tavrix::simulator
