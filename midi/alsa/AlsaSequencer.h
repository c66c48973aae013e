// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "midi/alsa/AlsaEventDecoder.h"
#include "midi/driver/MidiPortInfo.h"
#include "midi/driver/MidiResult.h"

namespace tavrix::midi {

// Takes what the reader thread of an AlsaSequencer reads, on that thread; each call returns
// quickly and throws nothing.
class AlsaSequencerSink {
  public:
    virtual ~AlsaSequencerSink() = default;
    // The bytes of one MIDI event that came to the client's own port, valid during the call.
    virtual void Event(int ownPort, std::span<const uint8_t> bytes) noexcept = 0;
    // The sequencer dropped events that were not read in time: a SysEx message in progress on
    // any port is broken.
    virtual void EventsLost() noexcept = 0;
    // The events that were waiting have all been handed over.
    virtual void BatchEnd() noexcept = 0;
    // A client or a port of another program started, ended or changed.
    virtual void PortsChanged() noexcept = 0;
};

// One client of the ALSA sequencer, duplex, with a thread that reads everything the client
// receives: MIDI sent to its ports and the sequencer's announcements of clients and ports
// (through a port of its own, hidden from other programs, that the announce port is connected
// to). Each event is read into a buffer of fixed size and handed on at once, so nothing here
// grows with what a source sends, however long its SysEx message is. The client's own
// announcements are not passed on.
//
// Every member may be called from any thread (a mutex keeps calls on the client's handle apart;
// the reader thread alone reads). Destroying the sequencer ends the thread first: no sink call
// after it.
class AlsaSequencer {
  public:
    // Raises MidiError when the sequencer cannot be reached.
    AlsaSequencer(const char* clientName, AlsaSequencerSink& sink);
    ~AlsaSequencer();
    AlsaSequencer(const AlsaSequencer&) = delete;
    AlsaSequencer& operator=(const AlsaSequencer&) = delete;

    // The other clients' MIDI ports that the editor can read from (readable) or write to,
    // in the sequencer's order, not yet named as a list. Clients whose name begins with
    // ownPrefix are left out, as is the system client.
    std::vector<MidiPortInfo> List(bool readable, std::string_view ownPrefix);
    // The port exists now and can be read from (readable) or written to.
    bool Exists(int client, int port, bool readable);

    // A port of the client's own that other programs may connect to: writable ("input") or
    // readable; its number, negative when it cannot be made.
    int CreatePort(const std::string& name, bool input);
    // A port both ways, typed as the port of a USB device is; its number, negative when it
    // cannot be made.
    int CreateDevicePort(const std::string& name);
    // Connects the other client's port to the own input port, or the own output port to it.
    MidiResult Connect(int ownPort, bool input, int client, int port);
    // Ends the port and every connection of it.
    void DeletePort(int ownPort);
    // One complete MIDI message to whatever the own port is connected to; SysEx in events of a
    // few hundred bytes, which every receiver's pool can take.
    MidiResult Send(int ownPort, std::span<const uint8_t> message);

  private:
    void Run() noexcept;
    // Hands over every event waiting; false when the sequencer failed.
    bool ReadWaiting() noexcept;
    bool IsOwnAnnouncement(const snd_seq_event_t& event) const;
    // Writes one event, waiting up to patience for room when receivers are full.
    MidiResult Output(snd_seq_event_t& event, std::chrono::milliseconds patience);

    snd_seq_t* sequencer_ = nullptr;
    int clientId_ = -1;
    int wakeUp_ = -1;  // an eventfd: written once to end the thread
    AlsaSequencerSink& sink_;
    AlsaEventDecoder decoder_;  // reader thread only
    std::mutex mutex_;          // guards the calls on sequencer_ but the reader's, and encoder_
    snd_midi_event_t* encoder_ = nullptr;
    std::thread thread_;
};

}  // namespace tavrix::midi
