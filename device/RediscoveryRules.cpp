// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/RediscoveryRules.h"

#include <algorithm>
#include <iterator>

#include "device/DevicePortNames.h"
#include "device/SynthesizerPorts.h"

namespace tavrix {

namespace {

// Decides what a changed set of system ports means for the connection, and returns that decision
// as a plan without keeping any state. Ports are matched by id; names serve only to recognise a
// device or a synthesizer. PlanRediscovery first looks up the held device's ids in the new lists:
// when all are found, KeepDevice fills in their new indices, and when one is missing, the rest are
// filtered out before a device is searched for. The list comparison is order-sensitive, so the
// same ports in another order count as a change, because plans carry indices.
bool SameIdentities(const std::vector<ListedPort>& a, const std::vector<ListedPort>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ListedPort& x, const ListedPort& y) { return x.id == y.id; });
}

std::optional<int32_t> IndexOf(const std::vector<ListedPort>& ports, uint64_t id) {
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i].id == id) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

// Where each of ids stands in ports; empty when one of them has gone.
std::optional<std::vector<int32_t>> IndicesOf(const std::vector<ListedPort>& ports,
                                              const std::vector<uint64_t>& ids) {
    std::vector<int32_t> indices;
    // One missing id voids the whole result. An empty id list gives an empty vector, not nullopt,
    // so a device held by its outputs alone still counts as present on the input side.
    for (uint64_t id : ids) {
        const std::optional<int32_t> index = IndexOf(ports, id);
        if (!index) return std::nullopt;
        indices.push_back(*index);
    }
    return indices;
}

std::optional<int32_t> LastSynthesizer(const std::vector<ListedPort>& outputs) {
    std::optional<int32_t> found;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // There is no early exit, so a later match overwrites an earlier one: matches at 1 and 3
        // give 3.
        if (IsSynthesizerPortName(outputs[i].name)) found = static_cast<int32_t>(i);
    }
    return found;
}

bool Holds(const std::vector<uint64_t>& ids, const ListedPort& port) {
    return std::find(ids.begin(), ids.end(), port.id) != ids.end();
}

// The ports that are left of a device that is going port by port are not a device coming.
PortSnapshot WithoutHeldPorts(const PortSnapshot& ports, const ConnectionHold& hold) {
    // Without this filter, a device held as ports 5 and 6 that has lost only 6 would be found
    // again through the name of port 5, and the plan would be Connect instead of Lose.
    PortSnapshot others;
    std::copy_if(ports.inputs.begin(), ports.inputs.end(), std::back_inserter(others.inputs),
                 [&](const ListedPort& p) { return !Holds(hold.deviceInputs, p); });
    std::copy_if(ports.outputs.begin(), ports.outputs.end(), std::back_inserter(others.outputs),
                 [&](const ListedPort& p) { return !Holds(hold.deviceOutputs, p); });
    return others;
}

// The device's ports as discovery takes them: the first output named exactly as the device
// and every input of that name; else every port whose name begins with "USB".
struct DevicePorts {
    std::vector<uint64_t> inputs;
    std::vector<uint64_t> outputs;
};

DevicePorts PortsDiscoveryTakes(const PortSnapshot& ports) {
    DevicePorts taken;
    const auto exact = std::find_if(ports.outputs.begin(), ports.outputs.end(),
                                    [](const ListedPort& p) { return IsDevicePortName(p.name); });
    // One exactly named output switches both directions to exact names, and ports beginning with
    // "USB" are then ignored. An exactly named input alone does not switch.
    const bool byName = exact != ports.outputs.end();
    if (byName) taken.outputs.push_back(exact->id);
    for (const ListedPort& p : ports.inputs) {
        if (byName ? IsDevicePortName(p.name) : IsUsbPortName(p.name)) taken.inputs.push_back(p.id);
    }
    if (!byName) {
        for (const ListedPort& p : ports.outputs) {
            if (IsUsbPortName(p.name)) taken.outputs.push_back(p.id);
        }
    }
    return taken;
}

// Compares membership, not counts: held {1, 2} against taken {2, 3} is true because 3 is not held,
// while held {1, 2, 3} against taken {1, 2} is false.
bool HoldsFewerThan(const std::vector<uint64_t>& held, const std::vector<uint64_t>& taken) {
    return std::any_of(taken.begin(), taken.end(), [&](uint64_t id) {
        return std::find(held.begin(), held.end(), id) == held.end();
    });
}

bool HoldsDevice(const ConnectionHold& hold) {
    return !hold.disconnected && (!hold.deviceInputs.empty() || !hold.deviceOutputs.empty());
}

RediscoveryPlan KeepDevice(const ConnectionHold& hold, const PortSnapshot& now,
                           std::vector<int32_t> inputs, std::vector<int32_t> outputs) {
    RediscoveryPlan plan;
    plan.relist = !SameIdentities(hold.listed.inputs, now.inputs) ||
                  !SameIdentities(hold.listed.outputs, now.outputs);
    if (!plan.relist) return plan;
    // relist stays true next to postpone and the indices stay empty, so a caller has to look at
    // postpone before it acts on relist.
    if (hold.awaitingAnswer) {
        plan.postpone = true;
        return plan;
    }
    plan.deviceInputs = std::move(inputs);
    plan.deviceOutputs = std::move(outputs);
    // The SysEx output may come out empty here without the device counting as lost, since only
    // deviceInputs and deviceOutputs decide that.
    if (hold.devicePort) plan.devicePort = IndexOf(now.outputs, *hold.devicePort);
    plan.synthesizer = LastSynthesizer(now.outputs);
    return plan;
}

}  // namespace

// Has to agree with PortsDiscoveryTakes: an exact name counts among outputs only, so an input with
// that name does not make a device findable.
bool DeviceFindable(const PortSnapshot& ports) {
    auto named = [](const std::vector<ListedPort>& list, auto predicate) {
        return std::any_of(list.begin(), list.end(),
                           [&](const ListedPort& p) { return predicate(p.name); });
    };
    return named(ports.outputs, IsDevicePortName) || named(ports.outputs, IsUsbPortName) ||
           named(ports.inputs, IsUsbPortName);
}

RediscoveryPlan PlanRediscovery(const ConnectionHold& hold, const PortSnapshot& now) {
    RediscoveryPlan plan;
    if (HoldsDevice(hold)) {
        std::optional<std::vector<int32_t>> inputs = IndicesOf(now.inputs, hold.deviceInputs);
        std::optional<std::vector<int32_t>> outputs = IndicesOf(now.outputs, hold.deviceOutputs);
        if (inputs && outputs) {
            const DevicePorts taken = PortsDiscoveryTakes(now);
            // Tested before KeepDevice, so an unanswered device that gains a port is connected at
            // once rather than postponed. With output 4 held and "USB" outputs 4 and 7 present, 7
            // is not held and the step is Connect.
            if (!hold.answered && (HoldsFewerThan(hold.deviceInputs, taken.inputs) ||
                                   HoldsFewerThan(hold.deviceOutputs, taken.outputs))) {
                plan.relist = true;
                plan.device = DeviceStep::Connect;
                return plan;
            }
            return KeepDevice(hold, now, std::move(*inputs), std::move(*outputs));
        }
        plan.relist = true;
        plan.device =
            DeviceFindable(WithoutHeldPorts(now, hold)) ? DeviceStep::Connect : DeviceStep::Lose;
        if (plan.device == DeviceStep::Lose) plan.synthesizer = LastSynthesizer(now.outputs);
        return plan;
    }
    plan.relist = !SameIdentities(hold.listed.inputs, now.inputs) ||
                  !SameIdentities(hold.listed.outputs, now.outputs);
    if (DeviceFindable(now)) {
        // Set even when the port set is unchanged, so Connect always comes with relist.
        plan.relist = true;
        plan.device = DeviceStep::Connect;
    }
    return plan;
}

}  // namespace tavrix
