// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/TMidiInput.h"

#include "midi/driver/MidiError.h"

namespace tavrix::midi {

TMidiInput::TMidiInput(MidiDriver& driver) : TMidiDevices(driver, "TMidiInput") {
    Relist();
}

TMidiInput::~TMidiInput() {
    for (int32_t i = 0; i < Count(); ++i) CloseQuietly(i);
}

void TMidiInput::Relist() {
    Relisting listing = ListAgain(&MidiDriver::ListInputs);
    for (int32_t i : listing.gone) CloseQuietly(i);
    std::vector<std::unique_ptr<TSysExData>> buffers = Rearranged(SysExBuffers, listing);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (buffers[i]) {
            buffers[i]->MoveTo(index);
        } else {
            buffers[i] = std::make_unique<TSysExData>(*this, index);
        }
    }
    ports_ = Rearranged(ports_, listing);
    SysExBuffers = std::move(buffers);
    TakeListing(std::move(listing));
}

void TMidiInput::CloseQuietly(int32_t Index) noexcept {
    try {
        // This class's own CloseDevice: the list may be being destroyed, no derived class is
        // left to override it then.
        TMidiInput::CloseDevice(Index);
    } catch (const MidiError&) {
        // The port goes away either way; it closes when its object goes.
    }
    ports_[static_cast<std::size_t>(Index)].reset();
    SetOpen(Index, false);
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
