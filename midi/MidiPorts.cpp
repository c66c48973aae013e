// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/MidiPorts.h"

#include <algorithm>
#include <vector>

namespace tavrix::midi {

// Creates the port lists on first use and compares the input list with what the driver reports
// now, to tell whether a port is still there.
MidiPorts::MidiPorts(MidiDriver& driver) : driver_(driver) {}

MidiPorts::~MidiPorts() {
    input_.reset();
    output_.reset();
}

TMidiInput& MidiPorts::MidiInput() {
    if (!input_) input_ = std::make_unique<TMidiInput>(driver_);
    return *input_;
}

TMidiOutput& MidiPorts::MidiOutput() {
    if (!output_) output_ = std::make_unique<TMidiOutput>(driver_, lastProbeResult_);
    return *output_;
}

MidiResult MidiPorts::ProbeInputPort(int32_t Index) {
    std::vector<MidiPortInfo> now;
    if (const MidiResult result = driver_.ListInputs(now)) return result;
    // Must precede the cast below, which would turn a negative index into a huge one.
    if (Index < 0) return kMidiBadDeviceId;
    if (!input_ || Index >= input_->Count()) {
        return static_cast<std::size_t>(Index) < now.size() ? kMidiOk : kMidiBadDeviceId;
    }
    // Compares ids because positions shift: when port 0 goes, the former port 1 is listed at 0.
    const MidiPortId id = input_->Port(Index).id;
    const bool present =
        std::any_of(now.begin(), now.end(), [id](const MidiPortInfo& p) { return p.id == id; });
    return present ? kMidiOk : kMidiBadDeviceId;
}

void MidiPorts::SetLastProbeResult(ProbeResult result) {
    // Stored before the output list is told, so a read during that call finds the new result.
    lastProbeResult_.store(result);
    if (output_) output_->ProbeResultChanged();
}

}  // namespace tavrix::midi
