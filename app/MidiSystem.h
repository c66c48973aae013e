#pragma once

#include <memory>

#include "device/VirtualDeviceConnector.h"
#include "midi/MidiServices.h"
#include "midi/MidiServicesFactory.h"
#include "midi/VirtualMidiServices.h"

namespace tavrix {

// The MIDI system the editor runs on, chosen once: ALSA or JACK through RtMidi, or the
// in-process virtual system with the built-in virtual Tavrix-Q7 plugged in. The virtual
// device's ports exist before anyone lists the ports. The services outlive the virtual device,
// and whoever uses the services (the port layer) must be gone before this object is.
class MidiSystem {
  public:
    // Chooses the back-end by TAVRIX_Q7_MIDI (see ChooseMidiBackend). virtualSynthesizer
    // receives what is sent to the virtual system's synthesizer port; unused on ALSA and JACK.
    // Raises midi::MidiError for an invalid choice or a system that cannot be reached.
    explicit MidiSystem(midi::VirtualMidiServices::Sink virtualSynthesizer = {});
    // On the back-end that choice names (see midi::ChooseMidiSystem).
    MidiSystem(const midi::MidiBackendChoice& choice,
               midi::VirtualMidiServices::Sink virtualSynthesizer);
    MidiSystem(const MidiSystem&) = delete;
    MidiSystem& operator=(const MidiSystem&) = delete;

    midi::MidiBackend Backend() const { return backend_; }
    bool IsVirtual() const { return backend_ == midi::MidiBackend::Virtual; }
    midi::MidiServices& Services() { return *services_; }
    // The virtual system and the device plugged into it; null unless IsVirtual().
    midi::VirtualMidiServices* VirtualServices() { return virtualServices_; }
    VirtualDeviceConnector* VirtualDevice() { return virtualDevice_.get(); }

  private:
    midi::MidiBackend backend_;
    std::unique_ptr<midi::MidiServices> services_;
    midi::VirtualMidiServices* virtualServices_ = nullptr;
    std::unique_ptr<VirtualDeviceConnector> virtualDevice_;
};

}  // namespace tavrix
