#include "app/MidiSystem.h"

#include <stdexcept>
#include <utility>

namespace tavrix {

MidiSystem::MidiSystem(midi::VirtualMidiServices::Sink virtualSynthesizer)
    : MidiSystem(midi::ChooseMidiSystem(), std::move(virtualSynthesizer)) {}

MidiSystem::MidiSystem(const midi::MidiBackendChoice& choice,
                       midi::VirtualMidiServices::Sink virtualSynthesizer)
    : backend_(choice.backend), services_(midi::CreateMidiServices(choice)) {
    if (!IsVirtual()) return;
    virtualServices_ = dynamic_cast<midi::VirtualMidiServices*>(services_.get());
    if (virtualServices_ == nullptr) {
        throw std::logic_error("The virtual MIDI back-end gave no virtual MIDI system");
    }
    virtualDevice_ =
        std::make_unique<VirtualDeviceConnector>(*virtualServices_, std::move(virtualSynthesizer));
}

}  // namespace tavrix
