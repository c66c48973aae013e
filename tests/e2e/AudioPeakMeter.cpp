// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/e2e/AudioPeakMeter.h"

#include <cmath>
#include <stdexcept>

namespace tavrix::e2e {

// Runs a JACK client whose real-time callback folds each block of samples into one atomic peak,
// which the test's thread reads and resets without a lock. The constructor opens the client,
// registers the port and activates, in that order; if a later step fails it closes the client
// itself, since no destructor runs after a constructor throws.
AudioPeakMeter::AudioPeakMeter() {
    jack_status_t status{};
    client_ = jack_client_open("tavrix-peak-meter", JackNoStartServer, &status);
    if (client_ == nullptr) {
        throw std::runtime_error("cannot reach the JACK server (status " +
                                 std::to_string(static_cast<int>(status)) + ")");
    }
    input_ = jack_port_register(client_, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    if (input_ == nullptr ||
        jack_set_process_callback(client_, &AudioPeakMeter::Process, this) != 0 ||
        jack_activate(client_) != 0) {
        jack_client_close(client_);
        throw std::runtime_error("cannot register the peak meter's JACK port");
    }
}

AudioPeakMeter::~AudioPeakMeter() {
    // Deactivating first ends the callbacks, which use this object's members.
    jack_deactivate(client_);
    jack_client_close(client_);
}

int AudioPeakMeter::Process(jack_nframes_t frames, void* self) {
    auto& meter = *static_cast<AudioPeakMeter*>(self);
    const auto* samples =
        static_cast<const jack_default_audio_sample_t*>(jack_port_get_buffer(meter.input_, frames));
    float peak = 0;
    // The absolute value lets negative swings count: samples 0.2 and -0.7 give a peak of 0.7.
    for (jack_nframes_t i = 0; i < frames; ++i) peak = std::fmax(peak, std::fabs(samples[i]));
    // The only writer besides ResetPeak, which a test calls while no sound is expected.
    if (peak > meter.peak_.load(std::memory_order_relaxed)) {
        meter.peak_.store(peak, std::memory_order_relaxed);
    }
    return 0;
}

bool AudioPeakMeter::ConnectFrom(const std::string& source) {
    // JACK takes the source first, then the destination. A connection that already exists also
    // gives a nonzero result, hence false.
    return jack_connect(client_, source.c_str(), jack_port_name(input_)) == 0;
}

bool AudioPeakMeter::ConnectedFrom(const std::string& source) const {
    return jack_port_connected_to(input_, source.c_str()) != 0;
}

bool AudioPeakMeter::HasPortMatching(const char* pattern) const {
    const char** ports = jack_get_ports(client_, pattern, nullptr, 0);
    // JACK gives null when no port matches; otherwise the array is the caller's to free.
    const bool found = ports != nullptr && ports[0] != nullptr;
    jack_free(ports);
    return found;
}

}  // namespace tavrix::e2e
