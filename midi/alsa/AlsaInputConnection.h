// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <memory>
#include <span>
#include <thread>

#include "midi/alsa/AlsaEventDecoder.h"
#include "midi/driver/MidiResult.h"

namespace tavrix::midi {

// Takes what the reader thread of an AlsaInputConnection reads, on that thread.
class AlsaInputSink {
  public:
    virtual ~AlsaInputSink() = default;
    // The bytes of one event, valid during the call; empty when the sequencer lost events
    // because they were not read in time (a SysEx message in progress is then broken).
    virtual void Event(std::span<const uint8_t> bytes) noexcept = 0;
    // The events that were waiting have all been handed over.
    virtual void BatchEnd() noexcept = 0;
};

// Input from one port of the ALSA sequencer: a client of the editor's own (named as the
// editor's clients are) with one write port ("in") that the source port is connected to, and a
// thread that reads the client's events as they come and hands their bytes to the sink. Each
// event is read into a buffer of fixed size and handed on at once, so nothing here grows with
// what the source sends, however long its SysEx message is. Destroying the connection ends the
// thread (no sink call after it) and closes the client, which ends the connection.
class AlsaInputConnection {
  public:
    // kMidiNoDriver when the sequencer cannot be reached, kMidiAllocated when the port cannot be
    // made or connected, kMidiNoMemory when the reader cannot be set up.
    static MidiResult Open(int sourceClient, int sourcePort, AlsaInputSink& sink,
                           std::unique_ptr<AlsaInputConnection>& connection);
    ~AlsaInputConnection();
    AlsaInputConnection(const AlsaInputConnection&) = delete;
    AlsaInputConnection& operator=(const AlsaInputConnection&) = delete;

  private:
    AlsaInputConnection(snd_seq_t* sequencer, int wakeUp, AlsaInputSink& sink);
    MidiResult Connect(int sourceClient, int sourcePort);
    void Run() noexcept;
    // Hands over every event waiting; false when the sequencer failed.
    bool ReadWaiting() noexcept;

    snd_seq_t* sequencer_;
    int wakeUp_;  // an eventfd: written once to end the thread
    AlsaInputSink& sink_;
    AlsaEventDecoder decoder_;
    std::thread thread_;
};

}  // namespace tavrix::midi
