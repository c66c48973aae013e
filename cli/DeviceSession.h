// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "midi/driver/MidiDriver.h"
#include "model/ParaTable.h"

namespace tavrix {
class UsbInventory;
}

namespace tavrix::cli {

// The MIDI ports as discovery found them.
struct PortListing {
    struct Port {
        std::string name;
        bool device = false;       // discovery took it as one of the device's ports
        bool synthesizer = false;  // the synthesizer that receives the pads' notes
    };
    std::vector<Port> inputs;
    std::vector<Port> outputs;
};

// The device that answered the identity request.
struct DeviceIdentity {
    std::string outputPort;   // where the editor sends the device's messages
    std::string versionText;  // as the window shows it: "FW: V1.05"
};

// Why no device identity came.
enum class IdentityFailure {
    NotPluggedIn,  // the USB inventory lists no Tavrix-Q7, so nothing was asked
    NoDevicePort,  // no MIDI port looks like the device's, so nothing was asked
    NoAnswer,      // asked, and the poll gave up without a reply
};

// How a synchronisation command ended.
struct SyncOutcome {
    bool answered = false;  // the device's answer came within the watcher's time
    bool declined = false;  // the confirmation said no; nothing was sent
    // The text the window would show: the success text, or why the command was refused.
    std::string message;
};

// Asked before RESET; true to go on.
using Confirmation = std::function<bool(const std::string& question)>;

// The device link as the command line uses it: the editor's discovery, identity poll and
// synchronisation commands on one MIDI system, run by this object on the calling thread. The
// window's timer periods stay the pace of the repeated requests and the limits of each wait,
// but a command goes on the moment the device's answer is in, not at the next tick. The one
// place that knows the port layer and the device link's classes; the commands see only this
// interface.
//
// Single-threaded use from one thread; the MIDI callbacks stay inside. The services and the
// inventory must outlive the session.
class DeviceSession {
  public:
    DeviceSession(midi::MidiDriver& services, UsbInventory& usb);
    // Closes every port before the parts the MIDI callbacks reach go.
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Discovery, as the editor runs it at start: lists and opens the ports and sends the first
    // identity request. Runs once; later calls give the same listing.
    PortListing Discover();
    // Discovery, then the identity poll until the device answers or the poll gives up.
    std::variant<DeviceIdentity, IdentityFailure> Identify();

    // SYNC TO PC: the device's dump is read into table (the fields it carries).
    SyncOutcome Pull(ParaTable& table);
    // SYNC TO FW of table.
    SyncOutcome Push(const ParaTable& table);
    // RESET: the factory table to the device, after confirm said yes.
    SyncOutcome Reset(const Confirmation& confirm);

  private:
    struct Link;
    std::unique_ptr<Link> link_;
};

}  // namespace tavrix::cli
