// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/VirtualDeviceConnector.h"

#include <utility>

namespace tavrix {

// Connects the simulated device to ports of the virtual MIDI system. Bytes sent to the device's
// output port reach ReceiveFromEditor, and the replies go back through the input port; PlayControl
// uses the same way out. Both collect the messages under deviceLock_ and inject them after
// releasing it, so a handler that calls back into the connector does not meet a lock already held.
// The remaining accessors hold the lock for their single call.
VirtualDeviceConnector::VirtualDeviceConnector(midi::VirtualMidiDriver& services,
                                               midi::VirtualMidiDriver::Sink synthesizerSink)
    : services_(services) {
    synthesizerId_ = services_.AddOutputPort(kSynthesizerPortName, std::move(synthesizerSink));
    outputId_ = services_.AddOutputPort(
        kDevicePortName, [this](std::span<const uint8_t> bytes) { ReceiveFromEditor(bytes); });
    inputId_ = services_.AddInputPort(kDevicePortName);
}

void VirtualDeviceConnector::ReceiveFromEditor(std::span<const uint8_t> bytes) {
    std::vector<VirtualTavrixQ7::Message> replies;
    {
        std::lock_guard lock(deviceLock_);
        replies = device_.Receive(bytes);
    }
    for (VirtualTavrixQ7::Message& reply : replies) {
        services_.InjectSysEx(inputId_, std::move(reply));
    }
}

void VirtualDeviceConnector::PlayControl(int control, uint8_t amount) {
    std::vector<VirtualTavrixQ7::Message> messages;
    {
        std::lock_guard lock(deviceLock_);
        messages = device_.PlayControl(control, amount);
    }
    for (const VirtualTavrixQ7::Message& m : messages) {
        // Shorter messages are filled up with zeros: a program change has two bytes, so its third
        // argument is 0.
        services_.InjectShortMessage(inputId_, m[0], m.size() > 1 ? m[1] : 0,
                                     m.size() > 2 ? m[2] : 0);
    }
}

void VirtualDeviceConnector::SetSilent(bool silent) {
    std::lock_guard lock(deviceLock_);
    device_.SetSilent(silent);
}

void VirtualDeviceConnector::SetFirmwareVersion(uint8_t major, uint8_t minor) {
    std::lock_guard lock(deviceLock_);
    device_.SetFirmwareVersion(major, minor);
}

ParameterBlock VirtualDeviceConnector::Block() const {
    std::lock_guard lock(deviceLock_);
    // The device hands out a reference, but the return type makes a copy while the lock is still
    // held, so a later parameter dump cannot change what the caller reads.
    return device_.Block();
}

void VirtualDeviceConnector::SetBlock(const ParameterBlock& block) {
    std::lock_guard lock(deviceLock_);
    device_.SetBlock(block);
}

}  // namespace tavrix
