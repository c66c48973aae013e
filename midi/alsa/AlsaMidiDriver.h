// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/driver/DroppedEventsReport.h"
#include "midi/driver/InputDelivery.h"
#include "midi/driver/MidiDriver.h"

class RtMidiIn;
class RtMidiOut;

namespace tavrix::midi {

// The system's MIDI over the ALSA sequencer. Each open port is a client of its own (named
// "Tavrix-Q7 Editor"); the editor's own ports are never listed. A port's identity is its ALSA
// client and port number. The lists and the output go through RtMidi.
//
// Input is read from the sequencer directly (an AlsaInputConnection per open port), not through
// RtMidi, which gathers a SysEx message whole in memory without any limit. Each port's reader
// thread pushes the bytes of its events into one input ring; a delivery thread parses them per
// port and calls the receivers, so a SysEx message reaches its receiver in pieces and memory
// stays bounded whatever arrives. The monitor's thru leaves on the delivery thread. Events that
// find the ring full, because the receivers are too slow, are dropped, counted and reported on
// standard error (once a second at most).
class AlsaMidiDriver final : public MidiDriver {
  public:
    // Raises MidiError when the sequencer cannot be reached.
    AlsaMidiDriver();
    ~AlsaMidiDriver() override;

    MidiResult ListInputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                         std::unique_ptr<MidiInputPort>& port) override;
    MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) override;
    bool RouteNotesTo(MidiOutputPort*) override { return false; }
    bool NotifyPortChanges(std::function<void()>) override { return false; }
    uint64_t DroppedInput() const override { return delivery_.Dropped(); }

  private:
    class InputPort;

    std::mutex mutex_;  // guards the probes
    std::unique_ptr<RtMidiIn> probeIn_;
    std::unique_ptr<RtMidiOut> probeOut_;
    // The ring takes one producer at a time; each open port's reader thread is one.
    std::mutex pushMutex_;
    std::atomic<uint32_t> nextTag_{1};
    DroppedEventsReport droppedReport_;  // on the delivery thread
    InputDelivery delivery_;
};

}  // namespace tavrix::midi
