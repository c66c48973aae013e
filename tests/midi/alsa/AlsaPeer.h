// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavrix::midi {

// A client of the ALSA sequencer beside the editor's: it sends MIDI to the sequencer's
// "Midi Through" port (which echoes it to the editor's input connected there) and has a write
// port "Synth input port", the synthesizer the editor plays through, that records what arrives.
class AlsaPeer {
  public:
    using Bytes = std::vector<uint8_t>;

    AlsaPeer();
    ~AlsaPeer();
    AlsaPeer(const AlsaPeer&) = delete;
    AlsaPeer& operator=(const AlsaPeer&) = delete;

    // Empty when all is well: the reason the peer could not be set up otherwise.
    const std::string& Failure() const { return failure_; }
    // The through port's client and port numbers, as the editor's port identity packs them.
    uint32_t ThroughId() const { return throughId_; }
    uint32_t SynthId() const { return synthId_; }

    // One short message (status byte first) as one event, to the through port or, with
    // toSubscribers, to whatever the peer's sending port is connected to (ConnectTo).
    void SendShort(const Bytes& message, bool toSubscribers = false);
    // Connects the peer's sending port to the port (client and port numbers packed as the
    // editor's port identity), as aconnect connects two ports; false when the sequencer refuses.
    bool ConnectTo(uint32_t port);
    // The ports of the clients of that name that other clients may connect to (a port marked
    // for its own client's use is left out), packed as ThroughId.
    std::vector<uint32_t> PortsOfClients(const std::string& clientName) const;
    // bytes as SysEx events of at most eventBytes each, as senders split long messages.
    void SendSysEx(std::span<const uint8_t> bytes, std::size_t eventBytes);
    // What reached the synthesizer's port, count messages or what came before the timeout.
    std::vector<Bytes> ReceiveAtSynth(std::size_t count, std::chrono::milliseconds timeout);

  private:
    void Send(snd_seq_event_t& event, bool toSubscribers = false);

    snd_seq_t* sequencer_ = nullptr;
    snd_midi_event_t* codec_ = nullptr;
    int sendPort_ = -1;
    uint32_t throughId_ = 0;
    uint32_t synthId_ = 0;
    std::string failure_;
};

}  // namespace tavrix::midi
