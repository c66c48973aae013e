// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/TMidiInput.h"

#include "midi/driver/MidiError.h"

namespace tavrix::midi {

TMidiInput::TMidiInput(MidiDriver& driver) : TMidiDevices(driver, "TMidiInput") {
    Enumerate(&MidiDriver::ListInputs);
    MakeReceiveStates();
}

TMidiInput::~TMidiInput() {
    CloseEveryPort();
}

void TMidiInput::Relist() {
    CloseEveryPort();
    Enumerate(&MidiDriver::ListInputs);
    MakeReceiveStates();
}

void TMidiInput::CloseEveryPort() noexcept {
    for (int32_t i = 0; i < Count(); ++i) {
        try {
            // This class's own CloseDevice: the list may be being destroyed, no derived class
            // is left to override it then.
            TMidiInput::CloseDevice(i);
        } catch (const MidiError&) {
            // The port goes away either way; it closes when its object goes.
        }
        ports_[static_cast<std::size_t>(i)].reset();
        SetOpen(i, false);
    }
}

void TMidiInput::MakeReceiveStates() {
    SysExBuffers.clear();
    ports_.clear();
    for (int32_t i = 0; i < Count(); ++i) {
        SysExBuffers.push_back(std::make_unique<TSysExData>(*this, i));
        ports_.emplace_back();
    }
}

void TMidiInput::OpenDevice(int32_t Index) {
    CheckIndex(Index);
    auto& port = ports_[static_cast<std::size_t>(Index)];
    if (port) return;
    CheckResult(
        Driver().OpenInput(Port(Index).id, *SysExBuffers[static_cast<std::size_t>(Index)], port));
    SetOpen(Index, port != nullptr);
}

void TMidiInput::CloseDevice(int32_t Index) {
    CheckIndex(Index);
    auto& port = ports_[static_cast<std::size_t>(Index)];
    if (!port) return;
    CheckResult(port->Close());
    port.reset();
    SetOpen(Index, false);
}

}  // namespace tavrix::midi
