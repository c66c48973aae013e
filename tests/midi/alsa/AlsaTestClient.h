// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrix::midi {

// Another program's client of the ALSA sequencer with one port that can be read and written,
// as a USB device or a synthesizer appears: it sends to whatever is connected to its port and
// records what reaches it. Destroying it ends the client, as unplugging a device does.
class AlsaTestClient {
  public:
    using Bytes = std::vector<uint8_t>;

    AlsaTestClient(const std::string& clientName, const std::string& portName);
    ~AlsaTestClient();
    AlsaTestClient(const AlsaTestClient&) = delete;
    AlsaTestClient& operator=(const AlsaTestClient&) = delete;

    bool Ready() const { return port_ >= 0 && codec_ != nullptr; }
    // The port's client and port numbers, as the editor's port identity packs them.
    uint32_t Id() const;

    // One complete message (a short one, or SysEx as one event) to the port's subscribers.
    void Send(const Bytes& message);
    // The messages that reached the port, count of them or what came before the timeout;
    // SysEx events as they came.
    std::vector<Bytes> Receive(std::size_t count, std::chrono::milliseconds timeout);

  private:
    snd_seq_t* sequencer_ = nullptr;
    snd_midi_event_t* codec_ = nullptr;
    int port_ = -1;
};

}  // namespace tavrix::midi
