// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "midi/driver/MidiDriver.h"
#include "midi/driver/ProbeResult.h"

namespace tavrix::midi {

// The port layer's state for one MIDI system: the input list, the output list and
// LastProbeResult. The driver must outlive this object. The accessors are called on the
// window's thread; the lists exist before any input port opens.
class MidiPorts {
  public:
    explicit MidiPorts(MidiDriver& driver);
    // Destroys the input list, then the output list; each closes its ports still open.
    ~MidiPorts();
    MidiPorts(const MidiPorts&) = delete;
    MidiPorts& operator=(const MidiPorts&) = delete;

    // The first call creates the list, which enumerates the ports; when that raises MidiError
    // no list is kept and the next call tries again. Later calls give the same object.
    TMidiInput& MidiInput();
    TMidiOutput& MidiOutput();

    // Whether input port Index of the input list still exists: kMidiOk, or kMidiBadDeviceId once
    // it is gone (before the list exists: whether the system has that many input ports).
    MidiResult ProbeInputPort(int32_t Index);
    // Written by the presence probe; while it is ProbeResult::PortGone the layer sends nothing.
    const std::atomic<ProbeResult>& LastProbeResult() const { return lastProbeResult_; }
    void SetLastProbeResult(ProbeResult result);

    MidiDriver& Driver() { return driver_; }

  private:
    MidiDriver& driver_;
    std::atomic<ProbeResult> lastProbeResult_{ProbeResult::PortPresent};
    std::unique_ptr<TMidiOutput> output_;
    std::unique_ptr<TMidiInput> input_;
};

}  // namespace tavrix::midi
