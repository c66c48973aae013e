// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/MidiSystem.h"

#include <stdexcept>
#include <utility>

#include "midi/driver/ReconnectingMidiDriver.h"

namespace tavrix {

// Builds the MIDI driver in layers: the opened back-end, a reconnecting wrapper for JACK or a
// virtual device for the virtual system, then an optional decorator. This constructor opens the
// named back-end and leaves the layering to the other one.
MidiSystem::MidiSystem(std::string_view backendSetting,
                       midi::VirtualMidiDriver::Sink virtualSynthesizer,
                       const DriverDecorator& decorate)
    : MidiSystem(midi::OpenMidiDriver(midi::NamedMidiBackend(backendSetting)),
                 std::move(virtualSynthesizer), decorate) {}

MidiSystem::MidiSystem(midi::OpenedMidiDriver opened,
                       midi::VirtualMidiDriver::Sink virtualSynthesizer,
                       const DriverDecorator& decorate)
    : backend_(opened.backend), system_(std::move(opened.driver)) {
    if (backend_ == midi::MidiBackend::Jack) {
        // A JACK server may be stopped and started again while the editor runs.
        system_ = std::make_unique<midi::ReconnectingMidiDriver>(std::move(system_),
                                                                 midi::JackReopener());
    }
    // Taken only after the JACK wrapping, which replaces the object system_ holds.
    driver_ = system_.get();
    if (IsVirtual()) {
        virtualDriver_ = dynamic_cast<midi::VirtualMidiDriver*>(system_.get());
        // A failed cast gives null, which the connector below would dereference.
        if (virtualDriver_ == nullptr) {
            throw std::logic_error("The virtual MIDI back-end gave no virtual MIDI system");
        }
        virtualDevice_ = std::make_unique<VirtualDeviceConnector>(*virtualDriver_,
                                                                  std::move(virtualSynthesizer));
    }
    // An empty decorate leaves driver_ on system_. Otherwise the decorator gets a reference, so
    // system_ keeps ownership of the driver beneath it.
    if (decorate) {
        decorated_ = decorate(*system_);
        driver_ = decorated_.get();
    }
}

}  // namespace tavrix
