// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "midi/driver/MessageRing.h"

namespace tavrix::midi {

// The full names of the MIDI ports whose names match pattern, as client sees them
// (jack_get_ports).
std::vector<std::string> JackPortsMatching(jack_client_t* client, const char* pattern,
                                           unsigned long flags = 0);

// A JACK client of its own with one MIDI output port and one MIDI input port, talking to the
// editor's back-end over the server. Its process callback moves events between the ports and
// two of the program's message rings (lock-free, with the atomics that ThreadSanitizer sees, so
// that it reports no race in them); Send and Receive run on the test's thread.
class JackPeer {
  public:
    using Bytes = std::vector<uint8_t>;

    // Active sensing, sent to find out whether a new connection carries events yet (the
    // server reports a connection some cycles before the process cycles use it). Receive
    // leaves it out.
    static constexpr uint8_t kLineCheck = 0xFE;

    // Opens the client without starting a server; Ok() is false when none answers.
    JackPeer(const std::string& clientName, const std::string& outName, const std::string& inName);
    ~JackPeer();
    JackPeer(const JackPeer&) = delete;
    JackPeer& operator=(const JackPeer&) = delete;

    bool Ok() const { return client_ != nullptr; }

    void UnregisterOut();
    // Wait until the peer's output (input) port has a connection; false after the timeout.
    bool WaitUntilOutConnected(std::chrono::milliseconds timeout) const;
    bool WaitUntilInConnected(std::chrono::milliseconds timeout) const;

    // The full names of the JACK ports whose names match pattern (jack_get_ports).
    std::vector<std::string> PortsMatching(const char* pattern, unsigned long flags = 0) const;
    // Connects this peer's output straight to other's input, or to the port of that full name.
    bool ConnectTo(const JackPeer& other);
    bool ConnectTo(const std::string& inputPort);
    // Each message goes out as one event in the next cycle (as many as the port's buffer
    // holds). False when the peer's own queue is full: nothing was sent.
    bool Send(const Bytes& message);
    // While held, what Send queues stays queued; released, it goes out from the next cycle on,
    // so that a burst fills whole cycles however slowly it was queued.
    void HoldSending(bool hold) { holdSending_.store(hold); }
    // The output port's JACK alias.
    void SetOutAlias(const std::string& alias);
    // JACK's frame time of the last event this peer wrote, and of the last it received (its
    // cycle's first frame plus its offset): the difference of two peers' is the latency in
    // frames, exactly, whatever the load of the machine.
    jack_nframes_t LastSentFrame() const { return lastSentFrame_.load(); }
    jack_nframes_t LastReceivedFrame() const { return lastReceivedFrame_.load(); }
    // Reads and forgets what arrived so far; how many events (line checks left out).
    std::size_t Drain();
    // True when a line check arrived since the last call.
    bool LineCheckArrived();
    // Events received so far (also by earlier calls), waiting until count events arrived or timeout
    // passed.
    std::vector<Bytes> Receive(std::size_t count, std::chrono::milliseconds timeout);

  private:
    static bool WaitUntil(jack_port_t* port, std::chrono::milliseconds timeout);
    static int Process(jack_nframes_t frames, void* self);
    int Process(jack_nframes_t frames);

    jack_client_t* client_ = nullptr;
    std::atomic<jack_port_t*> out_{nullptr};
    std::atomic<bool> holdSending_{false};
    jack_port_t* in_ = nullptr;
    MessageRing toSend_;
    MessageRing received_;
    std::vector<Bytes> collected_;
    std::atomic<jack_nframes_t> lastSentFrame_{0};
    std::atomic<jack_nframes_t> lastReceivedFrame_{0};
};

}  // namespace tavrix::midi
