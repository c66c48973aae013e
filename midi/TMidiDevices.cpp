// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/TMidiDevices.h"

#include <cstdio>

#include "midi/SystemPortName.h"
#include "midi/driver/MidiError.h"
#include "midi/driver/MidiErrorText.h"

namespace tavrix::midi {

// Keeps one entry per listed port, with its description and open flag, and brings the entries in
// line with the system's list in two steps. ListAgain only compares, so old indexes stay valid
// while the owner closes the ports that are gone; TakeListing then replaces the entries.
// CheckResult records a driver code and turns it into an exception where it has a text.
TMidiDevices::TMidiDevices(MidiDriver& driver, std::string_view className)
    : driver_(driver), className_(className) {}

TMidiDevices::~TMidiDevices() = default;

TMidiDevices::Relisting TMidiDevices::ListAgain(SystemList list) {
    Relisting listing;
    CheckResult((driver_.*list)(listing.ports));
    std::vector<bool> kept(DeviceList.size(), false);
    for (MidiPortInfo& port : listing.ports) {
        port.name = PortNameWithinLimit(port.name);
        std::optional<int32_t> before;
        // Matched by id, not position: entries with ids 5, 7 and a new list 7, 9 give before = {1,
        // none} and gone = {0}.
        for (std::size_t i = 0; i < DeviceList.size(); ++i) {
            if (DeviceList[i]->info.id != port.id) continue;
            before = static_cast<int32_t>(i);
            kept[i] = true;
            break;
        }
        listing.before.push_back(before);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i]) listing.gone.push_back(static_cast<int32_t>(i));
    }
    return listing;
}

void TMidiDevices::TakeListing(Relisting listing) {
    std::vector<std::unique_ptr<DeviceEntry>> entries;
    entries.reserve(listing.ports.size());
    for (std::size_t i = 0; i < listing.ports.size(); ++i) {
        auto entry = std::make_unique<DeviceEntry>(std::move(listing.ports[i]));
        if (const auto before = listing.before[i]) {
            // before counts in the old list, so DeviceList may be replaced only after this loop.
            // That replacement ends the references Name and Port handed out.
            entry->open.store(DeviceList[static_cast<std::size_t>(*before)]->open.load());
        }
        entries.push_back(std::move(entry));
    }
    DeviceList = std::move(entries);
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
    // Tested here rather than by CheckIndex, which would raise.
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
    // at() throws std::out_of_range, not the index error; a negative Index becomes a huge position
    // and throws too.
    DeviceList.at(static_cast<std::size_t>(Index))->open.store(open);
}

void TMidiDevices::CheckResult(MidiResult Code) {
    // Stored before raising, so LastResult holds the code after an exception as well.
    lastResult_.store(Code);
    if (Code == kMidiOk) return;
    if (const auto text = MidiErrorText(Code)) throw MidiError(std::string(*text));
}

void TMidiDevices::RaiseIndexError(int32_t Index) const {
    char text[128];
    // className_ is a view without a promised terminator, so its length is passed along.
    std::snprintf(text, sizeof text, "%.*s: 请检查USB设备是否正常连接! (%d)",
                  static_cast<int>(className_.size()), className_.data(), Index);
    throw MidiError(text);
}

}  // namespace tavrix::midi
