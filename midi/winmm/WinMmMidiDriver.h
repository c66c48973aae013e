// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "midi/PortIdsByName.h"
#include "midi/driver/MidiDriver.h"
#include "midi/winmm/DeviceInterfaceWatch.h"

class RtMidiIn;
class RtMidiOut;

namespace tavrix::midi {

// The Windows multimedia MIDI system, through RtMidi's WinMM API. Each open port is an RtMidi
// object of its own. A port's name is the device's name as the system gives it (RtMidi is
// built not to append numbers to it), and its identity is its name and its place among the
// ports of that name (see PortIdsByName). Input is delivered on the system's callback thread.
// A long message leaves as the bytes the editor's texts give, zeros after the F7 included (see
// WinMmOutputPort).
class WinMmMidiDriver final : public MidiDriver {
  public:
    // Raises MidiError when the system's MIDI cannot be reached. Its ports' changes are told
    // by device arrival and removal through calls (the system's, or a test's fakes).
    explicit WinMmMidiDriver(
        DeviceInterfaceWatch::Calls calls = DeviceInterfaceWatch::SystemCalls());
    ~WinMmMidiDriver() override;

    MidiResult ListInputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                         std::unique_ptr<MidiInputPort>& port) override;
    MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) override;
    bool RouteNotesTo(MidiOutputPort*) override { return false; }
    // True while devices' arrivals and removals are watched; false where the system cannot
    // tell them (Wine, whose configuration manager has no notifications), and the caller
    // looks at the ports now and then instead.
    bool NotifyPortChanges(std::function<void()> changed) override;
    uint64_t DroppedInput() const override { return 0; }

  private:
    std::mutex mutex_;  // guards the probes and the ids
    std::unique_ptr<RtMidiIn> probeIn_;
    std::unique_ptr<RtMidiOut> probeOut_;
    PortIdsByName inputIds_;
    PortIdsByName outputIds_;
    DeviceInterfaceWatch::Calls calls_;
    std::mutex watchMutex_;  // guards watch_
    std::unique_ptr<DeviceInterfaceWatch> watch_;
};

}  // namespace tavrix::midi
