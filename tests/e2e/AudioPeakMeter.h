// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <jack/jack.h>

#include <atomic>
#include <string>

namespace tavrix::e2e {

// A JACK client with one audio input port that keeps the highest absolute sample value it has
// seen: connected to a synthesizer's output, it tells sound from silence.
//
// The process callback (JACK's real-time thread) only raises the atomic peak; the other members
// run on the caller's thread.
class AudioPeakMeter {
  public:
    // Throws std::runtime_error when the server cannot be reached.
    AudioPeakMeter();
    ~AudioPeakMeter();
    AudioPeakMeter(const AudioPeakMeter&) = delete;
    AudioPeakMeter& operator=(const AudioPeakMeter&) = delete;

    // Connects the audio output port source (full name) to the meter's input.
    bool ConnectFrom(const std::string& source);
    // True once the connection from source exists.
    bool ConnectedFrom(const std::string& source) const;
    // The highest absolute sample value since the last reset; 0 before any.
    float Peak() const { return peak_.load(std::memory_order_relaxed); }
    void ResetPeak() { peak_.store(0, std::memory_order_relaxed); }
    // True when a JACK port's full name matches the regular expression pattern.
    bool HasPortMatching(const char* pattern) const;

  private:
    static int Process(jack_nframes_t frames, void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* input_ = nullptr;
    std::atomic<float> peak_{0};
};

}  // namespace tavrix::e2e
