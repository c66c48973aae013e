// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/MidiSystemOpening.h"

#include <memory>
#include <utility>

namespace tavrix {
namespace {

// Runs the opening of a MIDI back-end on a worker thread and turns whatever it throws into a
// value, because an exception leaving a thread's function would end the process. The worker posts
// the result to the window's thread; the destructor joins it.
MidiSystemOpening::Result Open(const std::string& backendSetting,
                               std::chrono::milliseconds answerLimit) {
    MidiSystemOpening::Result result;
    try {
        result.opened = midi::OpenMidiDriver(midi::NamedMidiBackend(backendSetting), answerLimit);
    } catch (...) {
        result.error = std::current_exception();
    }
    return result;
}

}  // namespace

MidiSystemOpening::MidiSystemOpening(std::string backendSetting,
                                     std::chrono::milliseconds answerLimit,
                                     WindowThread& windowThread, Done done)
    : thread_([backendSetting = std::move(backendSetting), answerLimit, &windowThread,
               done = std::move(done)] {
          // Shared by the posted task, which a copyable std::function must hold.
          auto result = std::make_shared<Result>(Open(backendSetting, answerLimit));
          // Moving out of *result empties it, so the task is good for one run.
          windowThread.Post([done, result] { done(std::move(*result)); });
      }) {}

MidiSystemOpening::~MidiSystemOpening() {
    // Destroying a std::thread that is still joinable calls std::terminate.
    thread_.join();
}

}  // namespace tavrix
