// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/driver/MessageRing.h"

namespace tavrix::e2e {

// A JACK client that stands in for a software synthesizer: one MIDI input port, short name
// kName, of a client named kName too, so that the editor lists it as an output port named like
// a Linux synthesizer. It records every event that reaches the port with its arrival time.
//
// The process callback (JACK's real-time thread) only copies each event into a ring; Received
// drains the ring on the caller's thread.
class SynthesizerPeer {
  public:
    static constexpr const char* kName = "FLUID Synth (test)";

    struct Event {
        std::vector<uint8_t> bytes;
        jack_time_t arrival = 0;  // microseconds, JACK's clock (jack_get_time)
    };

    // Throws std::runtime_error when the server cannot be reached.
    SynthesizerPeer();
    ~SynthesizerPeer();
    SynthesizerPeer(const SynthesizerPeer&) = delete;
    SynthesizerPeer& operator=(const SynthesizerPeer&) = delete;

    // Everything received so far, oldest first.
    std::vector<Event> Received();
    // The full names of the JACK ports whose names match pattern (jack_get_ports).
    std::vector<std::string> PortsMatching(const char* pattern, unsigned long flags = 0) const;
    // Connects the output port source (full name) straight to this peer's input.
    bool ConnectFrom(const std::string& source);
    bool DisconnectFrom(const std::string& source);
    jack_client_t* Client() const { return client_; }
    std::string InputPortName() const;

  private:
    static int Process(jack_nframes_t frames, void* self);

    jack_client_t* client_ = nullptr;
    jack_port_t* input_ = nullptr;
    std::unique_ptr<midi::MessageRing> ring_ = std::make_unique<midi::MessageRing>();
    std::mutex mutex_;  // guards events_, filled by Received on the callers' threads
    std::vector<Event> events_;
};

}  // namespace tavrix::e2e
