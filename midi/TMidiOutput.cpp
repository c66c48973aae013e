// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/TMidiOutput.h"

#include "midi/SysExHexText.h"
#include "midi/driver/CompleteMidiMessages.h"

namespace tavrix::midi {

TMidiOutput::TMidiOutput(MidiDriver& driver, const std::atomic<ProbeResult>& lastProbeResult)
    : TMidiDevices(driver, "TMidiOutput"), lastProbeResult_(lastProbeResult) {
    Enumerate(&MidiDriver::ListOutputs);
    ports_.resize(static_cast<std::size_t>(Count()));
}

TMidiOutput::~TMidiOutput() {
    CloseEveryPort();
}

void TMidiOutput::Relist() {
    CloseEveryPort();
    Enumerate(&MidiDriver::ListOutputs);
    std::lock_guard lock(portsMutex_);
    ports_.assign(static_cast<std::size_t>(Count()), nullptr);
}

void TMidiOutput::CloseEveryPort() noexcept {
    StopRoute();
    std::vector<std::shared_ptr<MidiOutputPort>> open;
    {
        std::lock_guard lock(portsMutex_);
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
    return ports_[static_cast<std::size_t>(Index)];
}

bool TMidiOutput::SendingStopped() const {
    return lastProbeResult_.load() == ProbeResult::PortGone;
}

void TMidiOutput::OpenDevice(int32_t Index) {
    CheckIndex(Index);
    if (OpenPort(Index)) return;
    std::unique_ptr<MidiOutputPort> opened;
    CheckResult(Driver().OpenOutput(Port(Index).id, opened));
    if (!opened) return;
    std::shared_ptr<MidiOutputPort> port(std::move(opened));
    {
        std::lock_guard lock(portsMutex_);
        auto& entry = ports_[static_cast<std::size_t>(Index)];
        // The window's thread and the MIDI thread (on-demand open) may open the same port at
        // once; the one that comes second closes its own again.
        if (!entry) {
            entry = port;
            SetOpen(Index, true);
            return;
        }
    }
    port->Close();
}

void TMidiOutput::CloseDevice(int32_t Index) {
    CheckIndex(Index);
    const std::shared_ptr<MidiOutputPort> port = OpenPort(Index);
    if (!port) {
        CheckResult(kMidiInvalidHandle);
        return;
    }
    {
        std::lock_guard lock(portsMutex_);
        if (routeTarget_ == port) {
            Driver().RouteNotesTo(nullptr);
            routeTarget_.reset();
            routed_.store(false);
        }
    }
    CheckResult(port->Close());
    std::lock_guard lock(portsMutex_);
    auto& entry = ports_[static_cast<std::size_t>(Index)];
    if (entry == port) {
        entry.reset();
        SetOpen(Index, false);
    }
}

void TMidiOutput::SendShortMessage(int32_t Index, uint8_t Status, uint8_t Data1,
                                   uint8_t Data2) noexcept {
    try {
        if (SendingStopped()) return;
        CheckIndex(Index);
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

void TMidiOutput::SendSysExStream(int32_t Index, std::span<const uint8_t> Stream) noexcept {
    try {
        if (SendingStopped()) return;
        CheckIndex(Index);
        const std::shared_ptr<MidiOutputPort> port = OpenPort(Index);
        if (!port) {
            CheckResult(kMidiInvalidHandle);
            return;
        }
        MidiResult result = kMidiOk;
        // The bytes go out as the complete MIDI messages they hold, F0 through F7; the zero
        // bytes after the F7 of the editor's texts are dropped here, as ALSA's encoder drops
        // them, because peers that join SysEx events until one ends in F7 would otherwise hold
        // the message back.
        ForEachCompleteMessage(Stream, [&](std::span<const uint8_t> message) {
            const MidiResult sent =
                message[0] == kSysExStart
                    ? port->SendSysEx(message)
                    : port->SendShort(message[0], message.size() > 1 ? message[1] : 0,
                                      message.size() > 2 ? message[2] : 0);
            if (result == kMidiOk) result = sent;
        });
        CheckResult(result);
    } catch (...) {
        // Sends report nothing; LastResult keeps a failed call's code.
    }
}

bool TMidiOutput::RouteNotesTo(int32_t Index) {
    CheckIndex(Index);
    const std::shared_ptr<MidiOutputPort> port = OpenPort(Index);
    if (!port) return false;
    std::lock_guard lock(portsMutex_);
    const bool routed = Driver().RouteNotesTo(SendingStopped() ? nullptr : port.get());
    if (!routed) return false;
    routeTarget_ = port;
    routed_.store(true);
    return true;
}

void TMidiOutput::ProbeResultChanged() {
    std::lock_guard lock(portsMutex_);
    if (!routeTarget_) return;
    Driver().RouteNotesTo(SendingStopped() ? nullptr : routeTarget_.get());
}

void TMidiOutput::StopRoute() {
    std::lock_guard lock(portsMutex_);
    if (!routeTarget_) return;
    Driver().RouteNotesTo(nullptr);
    routeTarget_.reset();
    routed_.store(false);
}

}  // namespace tavrix::midi
