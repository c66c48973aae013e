// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/e2e/SynthesizerPeer.h"

#include <cstring>
#include <stdexcept>

#include "tests/midi/jack/JackPeer.h"

namespace tavrix::e2e {
namespace {

// Each ring entry: the arrival time (8 bytes, little end first), then the event's bytes.
constexpr std::size_t kTimeBytes = sizeof(jack_time_t);

}  // namespace

// The callback is set before jack_activate, as JACK accepts it only for an inactive client. The
// ring already exists by then through its member initializer, so the first cycle can push into it.
SynthesizerPeer::SynthesizerPeer() {
    jack_status_t status{};
    client_ = jack_client_open(kName, JackNoStartServer, &status);
    if (client_ == nullptr) {
        throw std::runtime_error("cannot reach the JACK server (status " +
                                 std::to_string(static_cast<int>(status)) + ")");
    }
    input_ = jack_port_register(client_, kName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (input_ == nullptr ||
        jack_set_process_callback(client_, &SynthesizerPeer::Process, this) != 0 ||
        jack_activate(client_) != 0) {
        // The destructor does not run for an object whose constructor throws, so the client is
        // closed here.
        jack_client_close(client_);
        throw std::runtime_error("cannot register the synthesizer's JACK port");
    }
}

SynthesizerPeer::~SynthesizerPeer() {
    // Stops the callback first; the ring it writes to is freed only after this body ends.
    jack_deactivate(client_);
    jack_client_close(client_);
}

int SynthesizerPeer::Process(jack_nframes_t frames, void* self) {
    auto& peer = *static_cast<SynthesizerPeer*>(self);
    void* buffer = jack_port_get_buffer(peer.input_, frames);
    const jack_nframes_t cycleStart = jack_last_frame_time(peer.client_);
    const uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0) continue;
        // An event's time is a frame offset within its cycle: offset 100 in a cycle starting at
        // frame 48000 is frame 48100, which is then converted to microseconds.
        const jack_time_t arrival = jack_frames_to_time(peer.client_, cycleStart + event.time);
        uint8_t entry[256];
        // The entry is a fixed stack buffer, so the real-time thread allocates nothing. With 8
        // bytes for the time, 248 remain for the event; a longer one is left out of the record.
        if (event.size > sizeof entry - kTimeBytes) continue;
        std::memcpy(entry, &arrival, kTimeBytes);
        std::memcpy(entry + kTimeBytes, event.buffer, event.size);
        peer.ring_->Push(std::span<const uint8_t>(entry, kTimeBytes + event.size));
    }
    return 0;
}

std::vector<SynthesizerPeer::Event> SynthesizerPeer::Received() {
    // Covers both the draining and events_, so callers on several threads take turns. Process
    // never takes this lock and so never waits for a reader. The result is a copy, and the record
    // itself is kept.
    std::lock_guard lock(mutex_);
    while (ring_->Pop([&](std::span<const uint8_t> entry) {
        Event event;
        std::memcpy(&event.arrival, entry.data(), kTimeBytes);
        event.bytes.assign(entry.begin() + kTimeBytes, entry.end());
        events_.push_back(std::move(event));
    })) {
    }
    return events_;
}

std::vector<std::string> SynthesizerPeer::PortsMatching(const char* pattern,
                                                        unsigned long flags) const {
    return midi::JackPortsMatching(client_, pattern, flags);
}

bool SynthesizerPeer::ConnectFrom(const std::string& source) {
    // Also false when the two ports are already connected, since jack_connect then returns EEXIST.
    return jack_connect(client_, source.c_str(), jack_port_name(input_)) == 0;
}

bool SynthesizerPeer::DisconnectFrom(const std::string& source) {
    return jack_disconnect(client_, source.c_str(), jack_port_name(input_)) == 0;
}

std::string SynthesizerPeer::InputPortName() const {
    return jack_port_name(input_);
}

}  // namespace tavrix::e2e
