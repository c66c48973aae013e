// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/TMidiOutput.h"

#include "midi/SysExHexText.h"
#include "midi/driver/CompleteMidiMessages.h"

namespace tavrix::midi {

// Keeps one slot for each listed output port and sends through the slots that hold an open one.
// Callers copy a slot's shared_ptr under portsMutex_ and use the port after releasing the lock, so
// a close or relist on another thread cannot destroy it in mid-call. The note route changes under
// the same lock and ends before its port is closed. Sends check the probe result first and keep
// their errors to themselves.
TMidiOutput::TMidiOutput(MidiDriver& driver, const std::atomic<ProbeResult>& lastProbeResult)
    : TMidiDevices(driver, "TMidiOutput"), lastProbeResult_(lastProbeResult) {
    Relist();
}

TMidiOutput::~TMidiOutput() {
    CloseEveryPort();
}

void TMidiOutput::Relist() {
    Relisting listing = ListAgain(&MidiDriver::ListOutputs);
    // Ports that went are moved here and closed after the lock is released, so a send looking up
    // its port does not wait for the closes.
    std::vector<std::shared_ptr<MidiOutputPort>> gone;
    {
        std::lock_guard lock(portsMutex_);
        for (int32_t i : listing.gone) {
            std::shared_ptr<MidiOutputPort>& port = ports_[static_cast<std::size_t>(i)];
            if (!port) continue;
            EndRouteTo(port);
            gone.push_back(std::move(port));
        }
        // Slots and entries change under one lock, so no index pairs a new entry with an old slot.
        // The slots go first, because TakeListing consumes the listing.
        ports_ = Rearranged(ports_, listing);
        TakeListing(std::move(listing));
    }
    for (const auto& port : gone) port->Close();
}

void TMidiOutput::CloseEveryPort() noexcept {
    std::vector<std::shared_ptr<MidiOutputPort>> open;
    {
        std::lock_guard lock(portsMutex_);
        EndRouteTo(routeTarget_);
        // The copy keeps the ports alive once their slots are empty, so that they can be closed
        // outside the lock.
        open = ports_;
        for (auto& port : ports_) port.reset();
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (open[i]) open[i]->Close();
        SetOpen(static_cast<int32_t>(i), false);
    }
}

std::shared_ptr<MidiOutputPort> TMidiOutput::OpenPort(int32_t Index) const {
    std::lock_guard lock(portsMutex_);
    CheckIndex(Index);
    return ports_[static_cast<std::size_t>(Index)];
}

bool TMidiOutput::SendingStopped() const {
    return lastProbeResult_.load() == ProbeResult::PortGone;
}

void TMidiOutput::OpenDevice(int32_t Index) {
    MidiPortId id = 0;
    {
        std::lock_guard lock(portsMutex_);
        CheckIndex(Index);
        if (ports_[static_cast<std::size_t>(Index)]) return;
        // The id is remembered because the driver opens the port without the lock, and a relist
        // may move the entry meanwhile.
        id = Port(Index).id;
    }
    std::unique_ptr<MidiOutputPort> opened;
    CheckResult(Driver().OpenOutput(id, opened));
    if (!opened) return;
    std::shared_ptr<MidiOutputPort> port(std::move(opened));
    {
        std::lock_guard lock(portsMutex_);
        // The window's thread and the MIDI thread (on-demand open) may open the same port at
        // once, and the window's thread may relist meanwhile: the port is kept where its entry
        // still is and has none yet; otherwise its opener closes it again.
        if (Index < Count() && Port(Index).id == id && !ports_[static_cast<std::size_t>(Index)]) {
            ports_[static_cast<std::size_t>(Index)] = port;
            SetOpen(Index, true);
            return;
        }
    }
    // If the port was at Index 2 and a relist moved it to 1, Index 2 is now past the end or has
    // another id, so this newly opened port is closed.
    port->Close();
}

void TMidiOutput::CloseDevice(int32_t Index) {
    const std::shared_ptr<MidiOutputPort> port = OpenPort(Index);
    if (!port) {
        CheckResult(kMidiInvalidHandle);
        return;
    }
    {
        std::lock_guard lock(portsMutex_);
        EndRouteTo(port);
    }
    // A refused close raises here, so the slot stays filled and marked open, but the note route
    // has already ended.
    CheckResult(port->Close());
    std::lock_guard lock(portsMutex_);
    auto& entry = ports_[static_cast<std::size_t>(Index)];
    // A relist or another close may have changed the slot since the lookup; only the port closed
    // here is cleared.
    if (entry == port) {
        entry.reset();
        SetOpen(Index, false);
    }
}

void TMidiOutput::SendShortMessage(int32_t Index, uint8_t Status, uint8_t Data1,
                                   uint8_t Data2) noexcept {
    try {
        if (SendingStopped()) return;
        // The port is looked up again after opening, since OpenDevice may return without having
        // filled the slot.
        if (!OpenPort(Index)) OpenDevice(Index);
        const std::shared_ptr<MidiOutputPort> port = OpenPort(Index);
        CheckResult(port ? port->SendShort(Status, Data1, Data2) : kMidiInvalidHandle);
    } catch (...) {
        // Sends report nothing; LastResult keeps a failed call's code.
    }
}

void TMidiOutput::SendSysExText(int32_t Index, std::string_view Text) noexcept {
    try {
        std::vector<uint8_t> stream;
        HexTextToStream(Text, stream);
        SendSysExStream(Index, stream);
    } catch (...) {
        // Out of memory while converting: nothing is sent.
    }
}

// Unlike SendShortMessage this opens nothing: a null port becomes kMidiInvalidHandle.
void TMidiOutput::SendSysExStream(int32_t Index, std::span<const uint8_t> Stream) noexcept {
    try {
        if (SendingStopped()) return;
        const std::shared_ptr<MidiOutputPort> port = OpenPort(Index);
        CheckResult(port ? port->SendLong(Stream) : kMidiInvalidHandle);
    } catch (...) {
        // Sends report nothing; LastResult keeps a failed call's code.
    }
}

bool TMidiOutput::RouteNotesTo(int32_t Index) {
    const std::shared_ptr<MidiOutputPort> port = OpenPort(Index);
    if (!port) return false;
    std::lock_guard lock(portsMutex_);
    const bool routed = Driver().RouteNotesTo(SendingStopped() ? nullptr : port.get());
    if (!routed) return false;
    routeTarget_ = port;
    routed_.store(true);
    return true;
}

// The target is kept during a pause, so a later result other than PortGone hands the same port
// back to the driver. RoutesNotesInSystem stays true throughout.
void TMidiOutput::ProbeResultChanged() {
    std::lock_guard lock(portsMutex_);
    if (!routeTarget_) return;
    Driver().RouteNotesTo(SendingStopped() ? nullptr : routeTarget_.get());
}

void TMidiOutput::EndNoteRoute() {
    std::lock_guard lock(portsMutex_);
    EndRouteTo(routeTarget_);
}

// Does nothing unless port is the current target. Callers may pass routeTarget_ itself, so port
// must not be read after the reset.
void TMidiOutput::EndRouteTo(const std::shared_ptr<MidiOutputPort>& port) {
    if (!routeTarget_ || routeTarget_ != port) return;
    Driver().RouteNotesTo(nullptr);
    routeTarget_.reset();
    routed_.store(false);
}

}  // namespace tavrix::midi
