// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <mutex>

#include "device/VirtualTavrixQ7.h"
#include "midi/virtual/VirtualMidiDriver.h"

namespace tavrix {

// Plugs a VirtualTavrixQ7 into a virtual MIDI system. Adds, in this order, the output port
// "FLUID Synth (virtual)" (the synthesizer the note thru reaches; before the device's port,
// since discovery stops looking for a synthesizer at the device's port), the output port
// "Tavrix-Q7" and the input port "Tavrix-Q7". What the editor sends on the device's output
// port goes to the device; its replies and the controls it plays are injected on its input
// port, delivered on the virtual system's callback thread.
//
// All members may be called from any thread; the device is guarded by a lock of its own.
// The services must outlive the connector, and the connector must outlive every send on its
// ports (remove nothing: the virtual system keeps the sinks).
class VirtualDeviceConnector {
  public:
    static constexpr const char* kDevicePortName = "Tavrix-Q7";
    static constexpr const char* kSynthesizerPortName = "FLUID Synth (virtual)";

    // synthesizerSink receives what the editor sends to the synthesizer port (may be empty).
    explicit VirtualDeviceConnector(midi::VirtualMidiDriver& services,
                                    midi::VirtualMidiDriver::Sink synthesizerSink = {});
    VirtualDeviceConnector(const VirtualDeviceConnector&) = delete;
    VirtualDeviceConnector& operator=(const VirtualDeviceConnector&) = delete;

    // Sends the control's messages from the device, as the user's hand would.
    void PlayControl(int control, uint8_t amount);

    void SetSilent(bool silent);
    void SetFirmwareVersion(uint8_t major, uint8_t minor);
    ParameterBlock Block() const;
    void SetBlock(const ParameterBlock& block);

    uint32_t InputPortId() const { return inputId_; }
    uint32_t OutputPortId() const { return outputId_; }
    uint32_t SynthesizerPortId() const { return synthesizerId_; }

  private:
    void ReceiveFromEditor(std::span<const uint8_t> bytes);

    midi::VirtualMidiDriver& services_;
    mutable std::mutex deviceLock_;
    VirtualTavrixQ7 device_;
    uint32_t synthesizerId_ = 0;
    uint32_t outputId_ = 0;
    uint32_t inputId_ = 0;
};

}  // namespace tavrix
