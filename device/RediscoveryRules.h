// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

// A port as re-discovery compares the system's ports: the system's identity for it (kept for
// the whole run and never given to another port, also after the port is gone) and its name.
struct ListedPort {
    uint64_t id = 0;
    std::string name;
};

// The system's ports in its order; index i is port i of the port lists.
struct PortSnapshot {
    std::vector<ListedPort> inputs;
    std::vector<ListedPort> outputs;
};

// What the connection holds when the system's ports have changed.
struct ConnectionHold {
    // The ports the current port lists were made of.
    PortSnapshot listed;
    // Identities of the device's ports that discovery opened, and of the device's SysEx output.
    std::vector<uint64_t> deviceInputs;
    std::vector<uint64_t> deviceOutputs;
    std::optional<uint64_t> devicePort;
    // Disconnected: the device was absent at start or has been lost.
    bool disconnected = false;
    // The identity poll or a synchronisation watcher waits for the device's answer.
    bool awaitingAnswer = false;
    // The device has answered the identity request since discovery took its ports.
    bool answered = false;
};

enum class DeviceStep {
    // The device's ports stay as they are (or there is still no device).
    Keep,
    // Discovery as at start: the device's ports, the synthesizer, the identity request.
    Connect,
    // The device has gone: "Disconnect", its ports closed.
    Lose,
};

// What re-discovery does about a new set of the system's ports.
struct RediscoveryPlan {
    DeviceStep device = DeviceStep::Keep;
    // The port set differs from the one the lists were made of: the lists and the window's
    // boxes are made again from the system's ports.
    bool relist = false;
    // Something is to be done, but the device may still answer a request while a relist would
    // move the indices of the ports it answers on; the owner asks again once it has answered.
    bool postpone = false;
    // For Keep of a held device with relist: where the device's ports and its SysEx output
    // stand in the new lists.
    std::vector<int32_t> deviceInputs;
    std::vector<int32_t> deviceOutputs;
    std::optional<int32_t> devicePort;
    // For Keep of a held device with relist, and for Lose: the synthesizer the thru forwards to
    // (the last port with a synthesizer's name); none: the thru stops.
    std::optional<int32_t> synthesizer;
};

// The re-discovery rules, pure: given what the connection holds and the system's ports now.
// - The held device's ports are all still there: the device is kept; a changed port set is
//   relisted (postponed while the device's answer is awaited), so that the window's boxes and
//   the synthesizer follow the system. A device that has not answered yet and now shows more
//   ports than discovery took (it registers them one by one) is connected as at start again,
//   so that the port its answer comes on is open.
// - A held port of the device has gone: the device is lost; if the system shows a device
//   again (it came back under new identities), it is connected as at start instead.
// - No device is held (never found, absent at start, or lost): a device that discovery would
//   take is connected as at start; otherwise a changed port set is only relisted.
// Nothing else is sent to a device that comes back: Connect sends only what start-up sends.
RediscoveryPlan PlanRediscovery(const ConnectionHold& hold, const PortSnapshot& now);

// True when discovery would take ports of the device from these lists: an output port named
// "Tavrix-Q7" exactly, or any input or output port whose name begins with "USB".
bool DeviceFindable(const PortSnapshot& ports);

}  // namespace tavrix
