#include "midi/MidiPorts.h"

namespace tavrix::midi {

MidiPorts::MidiPorts(MidiServices& services) : services_(services) {}

MidiPorts::~MidiPorts() {
    input_.reset();
    output_.reset();
}

TMidiInput& MidiPorts::MidiInput() {
    if (!input_) input_ = std::make_unique<TMidiInput>(services_);
    return *input_;
}

TMidiOutput& MidiPorts::MidiOutput() {
    if (!output_) output_ = std::make_unique<TMidiOutput>(services_, lastProbeResult_);
    return *output_;
}

}  // namespace tavrix::midi
