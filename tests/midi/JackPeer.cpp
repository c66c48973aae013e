// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "JackPeer.h"

#include <jack/midiport.h>

#include <cstring>
#include <thread>

namespace tavrix::midi {

namespace {

constexpr std::size_t kRingSize = 1 << 20;

// Frames in the rings: four bytes of length, then the bytes.
bool ReadFrame(jack_ringbuffer_t* ring, std::vector<uint8_t>& bytes) {
    uint32_t length;
    if (jack_ringbuffer_read_space(ring) < sizeof length) return false;
    // The writer publishes the length before the bytes, so a reader can find the length alone.
    // Peeking leaves it in the ring, and the frame is taken only once both parts are there.
    jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&length), sizeof length);
    if (jack_ringbuffer_read_space(ring) < sizeof length + length) return false;
    jack_ringbuffer_read_advance(ring, sizeof length);
    bytes.resize(length);
    jack_ringbuffer_read(ring, reinterpret_cast<char*>(bytes.data()), length);
    return true;
}

bool WriteFrame(jack_ringbuffer_t* ring, const uint8_t* bytes, uint32_t length) {
    // Room for the whole frame is checked first, so a full ring refuses a message and never keeps
    // half of one. A three-byte message needs seven free bytes.
    if (jack_ringbuffer_write_space(ring) < sizeof length + length) return false;
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&length), sizeof length);
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(bytes), length);
    return true;
}

}  // namespace

JackPeer::JackPeer(const std::string& clientName, const std::string& outName,
                   const std::string& inName) {
    jack_status_t status;
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) return;
    toSend_ = jack_ringbuffer_create(kRingSize);
    received_ = jack_ringbuffer_create(kRingSize);
    out_ =
        jack_port_register(client_, outName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    in_ = jack_port_register(client_, inName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // Process runs on JACK's own thread as soon as the client is active, so the rings and ports it
    // uses are set up before jack_activate.
    jack_set_process_callback(client_, &JackPeer::Process, this);
    jack_activate(client_);
}

JackPeer::~JackPeer() {
    if (client_ == nullptr) return;
    // Stops the callback before the rings it reads and writes are freed.
    jack_deactivate(client_);
    jack_client_close(client_);
    jack_ringbuffer_free(toSend_);
    jack_ringbuffer_free(received_);
}

void JackPeer::UnregisterOut() {
    // Taking the pointer out first lets later cycles of Process see null and skip the output side,
    // while input goes on.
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

// Empties received_ and counts what it throws away, line checks excepted. Messages already moved
// to collected_ stay there.
std::size_t JackPeer::Drain() {
    Bytes bytes;
    std::size_t count = 0;
    while (ReadFrame(received_, bytes)) {
        if (bytes != Bytes{kLineCheck}) ++count;
    }
    return count;
}

bool JackPeer::LineCheckArrived() {
    Bytes bytes;
    bool arrived = false;
    while (ReadFrame(received_, bytes)) {
        if (bytes == Bytes{kLineCheck}) {
            arrived = true;
        } else {
            // Other messages met while looking for the line check are kept for the next Receive.
            collected_.push_back(bytes);
        }
    }
    return arrived;
}

bool JackPeer::WaitUntilOutConnected(std::chrono::milliseconds timeout) const {
    return WaitUntil(out_.load(), timeout);
}

bool JackPeer::WaitUntilInConnected(std::chrono::milliseconds timeout) const {
    return WaitUntil(in_, timeout);
}

bool JackPeer::ConnectTo(const JackPeer& other) {
    // JACK wants the full port names, source first. An existing connection counts as a failure
    // too.
    return jack_connect(client_, jack_port_name(out_.load()), jack_port_name(other.in_)) == 0;
}

bool JackPeer::ConnectTo(const std::string& inputPort) {
    return jack_connect(client_, jack_port_name(out_.load()), inputPort.c_str()) == 0;
}

bool JackPeer::Send(const Bytes& message) {
    // Only queues the message; Process sends it from JACK's thread. False means that toSend_ had
    // no room.
    return WriteFrame(toSend_, message.data(), static_cast<uint32_t>(message.size()));
}

void JackPeer::SetOutAlias(const std::string& alias) {
    jack_port_set_alias(out_.load(), alias.c_str());
}

// Waits for count messages in total, not for count new ones, because collected_ is not emptied
// here. With two already collected, a count of 3 waits for one more and returns all three. After
// the timeout it returns what there is, and it can return more than count.
std::vector<JackPeer::Bytes> JackPeer::Receive(std::size_t count,
                                               std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    Bytes bytes;
    const auto collect = [&] {
        while (ReadFrame(received_, bytes)) {
            if (bytes != Bytes{kLineCheck}) collected_.push_back(bytes);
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
            // jack_last_frame_time is the frame at which this cycle began, event.time the offset
            // within it: 48000 and 17 give 48017.
            lastReceivedFrame_.store(jack_last_frame_time(client_) + event.time);
            WriteFrame(received_, event.buffer, static_cast<uint32_t>(event.size));
        }
    }
    jack_port_t* out = out_.load();
    if (out == nullptr) return 0;
    void* outBuffer = jack_port_get_buffer(out, frames);
    // An output buffer has to be cleared in each cycle, also while sending is held, or old events
    // could go out again.
    jack_midi_clear_buffer(outBuffer);
    if (holdSending_.load()) return 0;
    uint32_t length;
    uint8_t bytes[4096];
    // What does not fit into this cycle's buffer waits for the next cycle.
    while (jack_ringbuffer_read_space(toSend_) >= sizeof length) {
        jack_ringbuffer_peek(toSend_, reinterpret_cast<char*>(&length), sizeof length);
        if (length > sizeof bytes || jack_midi_max_event_size(outBuffer) < length) break;
        jack_ringbuffer_read_advance(toSend_, sizeof length);
        jack_ringbuffer_read(toSend_, reinterpret_cast<char*>(bytes), length);
        // Offset 0 for each event keeps the queue's order and makes the cycle's first frame the
        // one stored in lastSentFrame_.
        jack_midi_event_write(outBuffer, 0, bytes, length);
        lastSentFrame_.store(jack_last_frame_time(client_));
    }
    return 0;
}

}  // namespace tavrix::midi
