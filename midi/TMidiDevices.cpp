// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/TMidiDevices.h"

#include <cstdio>

#include "midi/SystemPortName.h"
#include "midi/driver/MidiError.h"
#include "midi/driver/MidiErrorText.h"

namespace tavrix::midi {

TMidiDevices::TMidiDevices(MidiDriver& driver, std::string_view className)
    : driver_(driver), className_(className) {}

TMidiDevices::~TMidiDevices() = default;

void TMidiDevices::Enumerate(MidiResult (MidiDriver::*list)(std::vector<MidiPortInfo>&)) {
    std::vector<MidiPortInfo> ports;
    CheckResult((driver_.*list)(ports));
    DeviceList.clear();
    for (MidiPortInfo& port : ports) {
        port.name = PortNameWithinLimit(port.name);
        DeviceList.push_back(std::make_unique<DeviceEntry>(std::move(port)));
    }
}

int32_t TMidiDevices::Count() const {
    return static_cast<int32_t>(DeviceList.size());
}

const std::string& TMidiDevices::Name(int32_t Index) const {
    return Port(Index).name;
}

const MidiPortInfo& TMidiDevices::Port(int32_t Index) const {
    CheckIndex(Index);
    return DeviceList[static_cast<std::size_t>(Index)]->info;
}

bool TMidiDevices::IsOpen(int32_t Index) const {
    if (Index < 0 || Index >= Count()) return false;
    return DeviceList[static_cast<std::size_t>(Index)]->open.load();
}

MidiResult TMidiDevices::LastResult() const {
    return lastResult_.load();
}

void TMidiDevices::CheckIndex(int32_t Index) const {
    if (Index < 0 || Index >= Count()) RaiseIndexError(Index);
}

void TMidiDevices::SetOpen(int32_t Index, bool open) {
    DeviceList.at(static_cast<std::size_t>(Index))->open.store(open);
}

void TMidiDevices::CheckResult(MidiResult Code) {
    lastResult_.store(Code);
    if (Code == kMidiOk) return;
    if (const auto text = MidiErrorText(Code)) throw MidiError(std::string(*text));
}

void TMidiDevices::RaiseIndexError(int32_t Index) const {
    char text[128];
    std::snprintf(text, sizeof text, "%.*s: 请检查USB设备是否正常连接! (%d)",
                  static_cast<int>(className_.size()), className_.data(), Index);
    throw MidiError(text);
}

}  // namespace tavrix::midi
