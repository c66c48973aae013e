// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/MidiDriver.h"

class RtMidiIn;
class RtMidiOut;

namespace tavrix::midi {

// The system's MIDI over the ALSA sequencer, through RtMidi. Each open port is an RtMidi
// object of its own (client "Tavrix-Q7 Editor"); the editor's own ports are never listed. A
// port's identity is its ALSA client and port number.
//
// Input is delivered on RtMidi's own input thread, which is no real-time thread: it parses each
// message and calls the receiver there, so that the monitor's thru leaves on the same thread,
// without a hop. RtMidi gathers a SysEx message whole before it hands it on (it has no limit
// of its own); the receiver still gets it in pieces.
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
    uint64_t DroppedInput() const override { return 0; }

  private:
    std::mutex mutex_;  // guards the probes
    std::unique_ptr<RtMidiIn> probeIn_;
    std::unique_ptr<RtMidiOut> probeOut_;
};

}  // namespace tavrix::midi
