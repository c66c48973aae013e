// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <thread>

#include "device/WindowThread.h"
#include "midi/driver/MidiDriverFactory.h"

namespace tavrix {

// Opens the MIDI system a setting of midi::kMidiBackendVariable names on a thread of its own,
// so that the window's thread goes on while the system takes its time, and hands the result to
// the window's thread. A system that has not opened within the answer limit is given up as not
// answering (midi::OpenMidiDriver), so the thread ends within that limit.
//
// Built and destroyed on the window's thread. done runs there as a task of windowThread (so not
// at all once that thread's context is destroyed); windowThread must outlive this object.
class MidiSystemOpening {
  public:
    // The system that opened, or the error that kept it from opening (midi::MidiError).
    struct Result {
        midi::OpenedMidiDriver opened;
        std::exception_ptr error;
    };
    using Done = std::function<void(Result result)>;

    MidiSystemOpening(std::string backendSetting, std::chrono::milliseconds answerLimit,
                      WindowThread& windowThread, Done done);
    // Waits for the thread, which ends within the answer limit.
    ~MidiSystemOpening();
    MidiSystemOpening(const MidiSystemOpening&) = delete;
    MidiSystemOpening& operator=(const MidiSystemOpening&) = delete;

  private:
    std::thread thread_;
};

}  // namespace tavrix
