// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/midi/jack/JackPeer.h"

#include <jack/midiport.h>

#include <thread>

namespace tavrix::midi {

// Runs a JACK client on two threads: the process callback moves events between the port buffers
// and the two rings, while the caller's thread queues into toSend_ and empties received_. The
// callback passes line checks on like other events, and they are sorted out only when received_ is
// read. Events kept from that reading gather in collected_, which the callback does not touch, so
// it needs no lock.
std::vector<std::string> JackPortsMatching(jack_client_t* client, const char* pattern,
                                           unsigned long flags) {
    std::vector<std::string> names;
    const char** ports = jack_get_ports(client, pattern, JACK_DEFAULT_MIDI_TYPE, flags);
    for (const char** port = ports; port != nullptr && *port != nullptr; ++port) {
        names.emplace_back(*port);
    }
    // No match gives a null array, and the loop then adds nothing. The names are copied above
    // because the array ends here.
    jack_free(ports);
    return names;
}

namespace {

constexpr std::size_t kRingSize = 1 << 20;

bool IsLineCheck(std::span<const uint8_t> bytes) {
    // The size test keeps longer messages that begin with 0xFE, and guards bytes[0] against an
    // empty span.
    return bytes.size() == 1 && bytes[0] == JackPeer::kLineCheck;
}

}  // namespace

JackPeer::JackPeer(const std::string& clientName, const std::string& outName,
                   const std::string& inName)
    : toSend_(kRingSize), received_(kRingSize) {
    jack_status_t status;
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    // Without a client no port is registered, and the destructor has nothing to close.
    if (client_ == nullptr) return;
    out_ =
        jack_port_register(client_, outName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    in_ = jack_port_register(client_, inName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // The callback is set and both ports stored before activation, since cycles may start at once
    // and in_ is a plain pointer.
    jack_set_process_callback(client_, &JackPeer::Process, this);
    jack_activate(client_);
}

JackPeer::~JackPeer() {
    if (client_ == nullptr) return;
    jack_deactivate(client_);
    jack_client_close(client_);
}

void JackPeer::UnregisterOut() {
    jack_port_t* out = out_.exchange(nullptr);
    jack_port_unregister(client_, out);
}

bool JackPeer::WaitUntil(jack_port_t* port, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (jack_port_connected(port) <= 0) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::size_t JackPeer::Drain() {
    std::size_t count = 0;
    // Adds 0 for a line check and 1 for other events. collected_ stays as it is, so a later
    // Receive still returns what was gathered before.
    while (received_.Pop([&](std::span<const uint8_t> bytes) { count += !IsLineCheck(bytes); })) {
    }
    return count;
}

bool JackPeer::LineCheckArrived() {
    bool arrived = false;
    // Reads on after a line check until the ring is empty, and keeps the other events for Receive.
    while (received_.Pop([&](std::span<const uint8_t> bytes) {
        if (IsLineCheck(bytes)) {
            arrived = true;
        } else {
            collected_.emplace_back(bytes.begin(), bytes.end());
        }
    })) {
    }
    return arrived;
}

bool JackPeer::WaitUntilOutConnected(std::chrono::milliseconds timeout) const {
    return WaitUntil(out_.load(), timeout);
}

bool JackPeer::WaitUntilInConnected(std::chrono::milliseconds timeout) const {
    return WaitUntil(in_, timeout);
}

std::vector<std::string> JackPeer::PortsMatching(const char* pattern, unsigned long flags) const {
    return JackPortsMatching(client_, pattern, flags);
}

bool JackPeer::ConnectTo(const JackPeer& other) {
    return jack_connect(client_, jack_port_name(out_.load()), jack_port_name(other.in_)) == 0;
}

bool JackPeer::ConnectTo(const std::string& inputPort) {
    return jack_connect(client_, jack_port_name(out_.load()), inputPort.c_str()) == 0;
}

bool JackPeer::Send(const Bytes& message) {
    return toSend_.Push(message);
}

void JackPeer::SetOutAlias(const std::string& alias) {
    jack_port_set_alias(out_.load(), alias.c_str());
}

std::vector<JackPeer::Bytes> JackPeer::Receive(std::size_t count,
                                               std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // collected_ is never emptied, so count is a total over the peer's life: after Receive(3) gave
    // three events, waiting for one more takes Receive(4).
    const auto collect = [&] {
        while (received_.Pop([&](std::span<const uint8_t> bytes) {
            if (!IsLineCheck(bytes)) collected_.emplace_back(bytes.begin(), bytes.end());
        })) {
        }
    };
    while (collected_.size() < count && std::chrono::steady_clock::now() < end) {
        collect();
        if (collected_.size() < count) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    collect();
    return collected_;
}

int JackPeer::Process(jack_nframes_t frames, void* self) {
    return static_cast<JackPeer*>(self)->Process(frames);
}

int JackPeer::Process(jack_nframes_t frames) {
    void* inBuffer = jack_port_get_buffer(in_, frames);
    const jack_nframes_t count = jack_midi_get_event_count(inBuffer);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, inBuffer, i) == 0) {
            // Cycle start plus offset: a cycle starting at frame 48000 with an event at offset 17
            // stores 48017.
            lastReceivedFrame_.store(jack_last_frame_time(client_) + event.time);
            received_.Push(std::span<const uint8_t>(event.buffer, event.size));
        }
    }
    jack_port_t* out = out_.load();
    if (out == nullptr) return 0;
    void* outBuffer = jack_port_get_buffer(out, frames);
    // JACK wants the buffer cleared in each cycle. Doing it before the hold check makes a held
    // cycle go out empty.
    jack_midi_clear_buffer(outBuffer);
    if (holdSending_.load()) return 0;
    // What does not fit into this cycle's buffer waits for the next cycle.
    while (toSend_.PopIf([&](uint32_t, std::span<const uint8_t> message) {
        // False leaves the message queued and ends the loop, so a shorter one behind it cannot
        // overtake.
        if (jack_midi_max_event_size(outBuffer) < message.size()) return false;
        // Offset 0 puts each event at the cycle's first frame, which is why lastSentFrame_ adds no
        // offset.
        jack_midi_event_write(outBuffer, 0, message.data(), message.size());
        lastSentFrame_.store(jack_last_frame_time(client_));
        return true;
    })) {
    }
    return 0;
}

}  // namespace tavrix::midi
