// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/RediscoveryRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrix {
namespace {

// Ports by identity; the device and a FluidSynth.
const ListedPort kDeviceIn{10, "Tavrix-Q7"};
const ListedPort kDeviceOut{11, "Tavrix-Q7"};
// The device after it came back: the same names, new identities.
const ListedPort kDeviceInAgain{20, "Tavrix-Q7"};
const ListedPort kDeviceOutAgain{21, "Tavrix-Q7"};
const ListedPort kSynth{30, "FLUID Synth (812)"};
const ListedPort kKeyboardIn{40, "Keystation 49"};
const ListedPort kUsbIn{50, "USB MIDI Interface"};

// The editor as discovery left it: the device's ports held, in these lists.
ConnectionHold Holding(PortSnapshot listed) {
    ConnectionHold hold;
    hold.listed = std::move(listed);
    hold.deviceInputs = {kDeviceIn.id};
    hold.deviceOutputs = {kDeviceOut.id};
    hold.devicePort = kDeviceOut.id;
    return hold;
}

ConnectionHold HoldingNothing(PortSnapshot listed, bool disconnected) {
    ConnectionHold hold;
    hold.listed = std::move(listed);
    hold.disconnected = disconnected;
    return hold;
}

TEST(RediscoveryRules, UnchangedPortSetDoesNothing) {
    const PortSnapshot ports{{kDeviceIn}, {kSynth, kDeviceOut}};
    const RediscoveryPlan plan = PlanRediscovery(Holding(ports), ports);
    EXPECT_EQ(plan.device, DeviceStep::Keep);
    EXPECT_FALSE(plan.relist);
    EXPECT_FALSE(plan.postpone);

    // Also for an editor without a device, and one whose device was lost: its own ports
    // registering must not start discovery over and over.
    const PortSnapshot none{{kKeyboardIn}, {kSynth}};
    for (bool disconnected : {false, true}) {
        const RediscoveryPlan idle = PlanRediscovery(HoldingNothing(none, disconnected), none);
        EXPECT_EQ(idle.device, DeviceStep::Keep);
        EXPECT_FALSE(idle.relist);
    }
}

TEST(RediscoveryRules, DeviceWhosePortGoesIsLost) {
    const PortSnapshot before{{kKeyboardIn, kDeviceIn}, {kSynth, kDeviceOut}};
    const PortSnapshot cases[] = {
        {{kKeyboardIn}, {kSynth}},              // unplugged
        {{kKeyboardIn}, {kSynth, kDeviceOut}},  // its input went first
        {{kKeyboardIn, kDeviceIn}, {kSynth}},   // its output went first
    };
    for (const PortSnapshot& now : cases) {
        const RediscoveryPlan plan = PlanRediscovery(Holding(before), now);
        EXPECT_EQ(plan.device, DeviceStep::Lose);
        EXPECT_TRUE(plan.relist);
        EXPECT_FALSE(plan.postpone);
    }
}

// Unplugged and plugged in again within one burst: the names are back, but the held ports are
// not. The device is connected as at start, not kept on ports that no longer exist.
TEST(RediscoveryRules, DeviceBackUnderNewIdentitiesIsConnectedAgain) {
    const PortSnapshot before{{kDeviceIn}, {kSynth, kDeviceOut}};
    const PortSnapshot now{{kDeviceInAgain}, {kSynth, kDeviceOutAgain}};
    ConnectionHold hold = Holding(before);
    // A waiting watcher does not hold the device's return back: the watcher keeps running.
    hold.awaitingAnswer = true;
    const RediscoveryPlan plan = PlanRediscovery(hold, now);
    EXPECT_EQ(plan.device, DeviceStep::Connect);
    EXPECT_TRUE(plan.relist);
    EXPECT_FALSE(plan.postpone);
}

TEST(RediscoveryRules, DeviceThatAppearsIsConnected) {
    struct Case {
        const char* what;
        PortSnapshot before;
        bool disconnected;
        PortSnapshot now;
    };
    const Case cases[] = {
        {"plugged in after a start without it",
         {{kKeyboardIn}, {kSynth}},
         true,
         {{kKeyboardIn, kDeviceInAgain}, {kSynth, kDeviceOutAgain}}},
        {"back after it was lost", {{}, {kSynth}}, true, {{kDeviceInAgain}, {kDeviceOutAgain}}},
        {"found by the USB prefix", {{}, {}}, true, {{kUsbIn}, {}}},
        // The presence probe declared it lost while its ports stayed (another port 0 went):
        // the next change of the port set connects it again.
        {"still there after the probe's loss",
         {{kKeyboardIn, kDeviceIn}, {kDeviceOut}},
         true,
         {{kDeviceIn}, {kDeviceOut}}},
    };
    for (const Case& c : cases) {
        const RediscoveryPlan plan =
            PlanRediscovery(HoldingNothing(c.before, c.disconnected), c.now);
        EXPECT_EQ(plan.device, DeviceStep::Connect) << c.what;
        EXPECT_TRUE(plan.relist) << c.what;
    }
}

// Discovery that stopped before it took a port (no USB device in the inventory) leaves the
// device's names in the lists: a USB event must still be able to connect it.
TEST(RediscoveryRules, FindableDeviceNotHeldIsConnectedEvenWithoutAPortChange) {
    const PortSnapshot ports{{kDeviceIn}, {kDeviceOut}};
    const RediscoveryPlan plan = PlanRediscovery(HoldingNothing(ports, true), ports);
    EXPECT_EQ(plan.device, DeviceStep::Connect);
}

TEST(RediscoveryRules, HeldDeviceFollowsTheSystemsPortsWithTheSynthesizer) {
    struct Case {
        const char* what;
        PortSnapshot now;
        std::vector<int32_t> deviceInputs;
        std::vector<int32_t> deviceOutputs;
        std::optional<int32_t> synthesizer;
    };
    const PortSnapshot before{{kDeviceIn}, {kDeviceOut}};
    const Case cases[] = {
        {"synthesizer started after the editor", {{kDeviceIn}, {kSynth, kDeviceOut}}, {0}, {1}, 0},
        {"a keyboard before the device",
         {{kKeyboardIn, kDeviceIn}, {kDeviceOut}},
         {1},
         {0},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const RediscoveryPlan plan = PlanRediscovery(Holding(before), c.now);
        EXPECT_EQ(plan.device, DeviceStep::Keep) << c.what;
        EXPECT_TRUE(plan.relist) << c.what;
        EXPECT_FALSE(plan.postpone) << c.what;
        EXPECT_EQ(plan.deviceInputs, c.deviceInputs) << c.what;
        EXPECT_EQ(plan.deviceOutputs, c.deviceOutputs) << c.what;
        EXPECT_EQ(plan.devicePort, c.deviceOutputs.front()) << c.what;
        EXPECT_EQ(plan.synthesizer, c.synthesizer) << c.what;
    }
}

// The device registers its ports one by one, and discovery may have run between them: until it
// has answered, a port of the device that discovery did not take means it is taken again.
TEST(RediscoveryRules, DeviceThatShowsMorePortsBeforeItAnswersIsConnectedAgain) {
    ConnectionHold hold;
    hold.listed = {{}, {kDeviceOut}};
    hold.deviceOutputs = {kDeviceOut.id};
    hold.devicePort = kDeviceOut.id;
    hold.awaitingAnswer = true;  // the identity poll runs, but its answer cannot come in
    const PortSnapshot now{{kDeviceIn}, {kDeviceOut}};
    EXPECT_EQ(PlanRediscovery(hold, now).device, DeviceStep::Connect);

    // Once it has answered, a port of that name is not the device's business: kept.
    hold.answered = true;
    hold.awaitingAnswer = false;
    const RediscoveryPlan kept = PlanRediscovery(hold, now);
    EXPECT_EQ(kept.device, DeviceStep::Keep);
    EXPECT_TRUE(kept.relist);
    EXPECT_EQ(kept.deviceInputs, std::vector<int32_t>{});
}

TEST(RediscoveryRules, SynthesizerThatGoesIsDropped) {
    const PortSnapshot before{{kDeviceIn}, {kSynth, kDeviceOut}};
    const PortSnapshot now{{kDeviceIn}, {kDeviceOut}};
    const RediscoveryPlan plan = PlanRediscovery(Holding(before), now);
    EXPECT_EQ(plan.device, DeviceStep::Keep);
    EXPECT_TRUE(plan.relist);
    EXPECT_EQ(plan.synthesizer, std::nullopt);
    EXPECT_EQ(plan.devicePort, 0);
}

// A relist moves the ports' indices, by which an answer on its way is matched with its port:
// it waits until the identity poll and the watchers are done. A lost device does not wait.
TEST(RediscoveryRules, RelistWaitsForTheDevicesAnswer) {
    const PortSnapshot before{{kDeviceIn}, {kDeviceOut}};
    ConnectionHold hold = Holding(before);
    hold.awaitingAnswer = true;

    const RediscoveryPlan synthArrived = PlanRediscovery(hold, {{kDeviceIn}, {kSynth, kDeviceOut}});
    EXPECT_TRUE(synthArrived.postpone);
    EXPECT_EQ(synthArrived.device, DeviceStep::Keep);

    const RediscoveryPlan unplugged = PlanRediscovery(hold, {{}, {kSynth}});
    EXPECT_FALSE(unplugged.postpone);
    EXPECT_EQ(unplugged.device, DeviceStep::Lose);
    // The synthesizer does not go with the device: the thru keeps forwarding to it.
    EXPECT_EQ(unplugged.synthesizer, 0);
    EXPECT_EQ(PlanRediscovery(hold, {{}, {}}).synthesizer, std::nullopt);
}

TEST(RediscoveryRules, OtherPortsOnlyRelistWithoutADevice) {
    const PortSnapshot before{{kKeyboardIn}, {}};
    const PortSnapshot now{{}, {kSynth}};
    const RediscoveryPlan plan = PlanRediscovery(HoldingNothing(before, true), now);
    EXPECT_EQ(plan.device, DeviceStep::Keep);
    EXPECT_TRUE(plan.relist);
}

TEST(RediscoveryRules, DeviceFindableAsDiscoveryTakesIt) {
    struct Case {
        PortSnapshot ports;
        bool findable;
    };
    const Case cases[] = {
        {{{}, {{1, "Tavrix-Q7"}}}, true},
        {{{{1, "Tavrix-Q7"}}, {}}, false},  // the exact name is looked for among the outputs
        {{{}, {{1, "USB MIDI Interface"}}}, true},
        {{{{1, "USB MIDI Interface"}}, {}}, true},
        {{{{1, "2- USB MIDI Interface"}}, {{2, "Tavrix-Q7 MIDI 1"}}}, false},
        {{{}, {{1, "usb midi"}}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceFindable(c.ports), c.findable)
            << (c.ports.outputs.empty() ? c.ports.inputs[0].name : c.ports.outputs[0].name);
    }
}

}  // namespace
}  // namespace tavrix
