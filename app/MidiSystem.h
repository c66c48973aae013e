// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "device/VirtualDeviceConnector.h"
#include "midi/driver/MidiDriver.h"
#include "midi/driver/MidiDriverFactory.h"
#include "midi/virtual/VirtualMidiDriver.h"

namespace tavrix {

// The MIDI system the editor runs on, chosen once: ALSA or JACK, or the in-process virtual
// system with the built-in virtual Tavrix-Q7 plugged in. The virtual device's ports exist
// before anyone lists the ports. The driver outlives the virtual device, and whoever uses the
// driver (the port layer) must be gone before this object is.
class MidiSystem {
  public:
    // A driver that the editor uses in place of the system's, passing calls on to it (for a
    // test: failures injected); it must not outlive the system.
    using DriverDecorator =
        std::function<std::unique_ptr<midi::MidiDriver>(midi::MidiDriver& system)>;

    // Opens the back-end backendSetting names, or the one the system has for an empty one (see
    // midi::NamedMidiBackend, midi::OpenMidiDriver). virtualSynthesizer receives what is sent
    // to the virtual system's synthesizer port; unused on ALSA and JACK. Raises
    // midi::MidiError for an invalid choice or a system that cannot be reached or does not
    // answer.
    explicit MidiSystem(std::string_view backendSetting,
                        midi::VirtualMidiDriver::Sink virtualSynthesizer = {},
                        const DriverDecorator& decorate = {});
    // On a system opened already (midi::OpenMidiDriver); raises nothing of the system.
    MidiSystem(midi::OpenedMidiDriver opened, midi::VirtualMidiDriver::Sink virtualSynthesizer,
               const DriverDecorator& decorate);
    MidiSystem(const MidiSystem&) = delete;
    MidiSystem& operator=(const MidiSystem&) = delete;

    midi::MidiBackend Backend() const { return backend_; }
    bool IsVirtual() const { return backend_ == midi::MidiBackend::Virtual; }
    midi::MidiDriver& Driver() { return *driver_; }
    // The virtual system and the device plugged into it; null unless IsVirtual().
    midi::VirtualMidiDriver* VirtualDriver() { return virtualDriver_; }
    VirtualDeviceConnector* VirtualDevice() { return virtualDevice_.get(); }

  private:
    midi::MidiBackend backend_;
    // The system itself, and what the editor uses of it (the same, or a decorator of it).
    std::unique_ptr<midi::MidiDriver> system_;
    std::unique_ptr<midi::MidiDriver> decorated_;
    midi::MidiDriver* driver_ = nullptr;
    midi::VirtualMidiDriver* virtualDriver_ = nullptr;
    std::unique_ptr<VirtualDeviceConnector> virtualDevice_;
};

}  // namespace tavrix
