// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// Base of the input-port and the output-port list: one entry per port the system reported when
// the list was last made, entry i for port i, with the port's description and whether it is
// open. The entries change only when the owner relists them (see Relist of the two lists);
// until then each stays bound to its port (by the port's identity) when other ports come and
// go.
//
// Threads: the lists are made and relisted, and ports opened and closed, on the window's
// thread; an output port may also be opened on the MIDI thread (on-demand open of a send), and
// the output list guards its entries for that (see TMidiOutput). The open flags and LastResult
// are atomic, so either thread may read them while the other opens or closes a port.
class TMidiDevices {
  public:
    virtual ~TMidiDevices();
    TMidiDevices(const TMidiDevices&) = delete;
    TMidiDevices& operator=(const TMidiDevices&) = delete;

    // Raise MidiError with the system's text when a MIDI call fails, or the index error when
    // Index is outside the list.
    virtual void OpenDevice(int32_t Index) = 0;
    virtual void CloseDevice(int32_t Index) = 0;

    int32_t Count() const;
    // The port's name, at most kMaxPortNameLength characters. Raises the index error outside
    // the list.
    const std::string& Name(int32_t Index) const;
    // The system's description of the port (identity, full name, client, aliases). Raises the
    // index error outside the list.
    const MidiPortInfo& Port(int32_t Index) const;
    // False outside the list.
    bool IsOpen(int32_t Index) const;
    // Code of the last MIDI call that went through CheckResult; 0 is success.
    MidiResult LastResult() const;

  protected:
    // className ("TMidiInput" or "TMidiOutput") fills the index error's text; it must outlive
    // the object (a literal).
    TMidiDevices(MidiDriver& driver, std::string_view className);

    using SystemList = MidiResult (MidiDriver::*)(std::vector<MidiPortInfo>&);

    // The system's ports now, matched with the entries by their identities.
    struct Relisting {
        std::vector<MidiPortInfo> ports;
        // For each of ports, the index of its entry in the list as it is; none for a new port.
        std::vector<std::optional<int32_t>> before;
        // Entries whose ports the system no longer lists.
        std::vector<int32_t> gone;
    };
    // Asks the system for its ports (list: MidiDriver::ListInputs or ListOutputs); raises its
    // error. Changes no entry.
    Relisting ListAgain(SystemList list);
    // Makes the entries those of the relisting's ports: a port that was listed before keeps
    // whether it is open, a new one is closed. The owner closes the gone ports first.
    void TakeListing(Relisting listing);

    // items as the relisting orders the ports: a port's item moves with it, a new port gets a
    // default item, a gone port's item is dropped.
    template <class Item>
    static std::vector<Item> Rearranged(std::vector<Item>& items, const Relisting& listing) {
        std::vector<Item> moved(listing.ports.size());
        for (std::size_t i = 0; i < moved.size(); ++i) {
            if (const auto before = listing.before[i]) {
                moved[i] = std::move(items[static_cast<std::size_t>(*before)]);
            }
        }
        return moved;
    }
    // Raises the index error "<class>: 请检查USB设备是否正常连接! (<Index>)" outside the list.
    void CheckIndex(int32_t Index) const;
    void SetOpen(int32_t Index, bool open);
    // Records Code in LastResult; raises MidiError with the system's text when Code is not 0
    // and has a text. A code without text raises nothing.
    void CheckResult(MidiResult Code);

    MidiDriver& Driver() const { return driver_; }

  private:
    struct DeviceEntry {
        explicit DeviceEntry(MidiPortInfo p) : info(std::move(p)) {}
        MidiPortInfo info;
        std::atomic<bool> open{false};
    };

    [[noreturn]] void RaiseIndexError(int32_t Index) const;

    MidiDriver& driver_;
    std::string_view className_;
    std::vector<std::unique_ptr<DeviceEntry>> DeviceList;
    std::atomic<MidiResult> lastResult_{kMidiOk};
};

}  // namespace tavrix::midi
