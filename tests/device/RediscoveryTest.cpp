// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "FakeConnectionView.h"
#include "device/DeviceConnection.h"
#include "device/MidiMonitor.h"
#include "device/SysExCodec.h"
#include "device/VirtualTavrixQ7.h"
#include "document/EditorDocument.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "model/ResetPara.h"
#include "tests/device/CountingDocumentView.h"
#include "tests/device/MonitorRig.h"
#include "tests/support/QueuedWindowThread.h"

namespace tavrix {
namespace {

using Bytes = std::vector<uint8_t>;
const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};

// Collects what reaches one port, on the sending thread.
struct Received {
    void Add(std::span<const uint8_t> bytes) {
        std::lock_guard lock(mutex);
        messages.emplace_back(bytes.begin(), bytes.end());
    }
    std::vector<Bytes> All() {
        std::lock_guard lock(mutex);
        return messages;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        messages.clear();
    }
    std::mutex mutex;
    std::vector<Bytes> messages;
};

// The device as its cable plugs it into the virtual system: its two "Tavrix-Q7" ports come and
// go (under new identities each time), it answers as the device does, and it records every
// message it receives.
class PluggableDevice {
  public:
    explicit PluggableDevice(midi::VirtualMidiDriver& driver) : driver_(driver) {}

    void PlugIn() {
        input_ = driver_.AddInputPort("Tavrix-Q7");
        output_ = driver_.AddOutputPort("Tavrix-Q7", [this, input = input_](auto bytes) {
            received.Add(bytes);
            std::vector<VirtualTavrixQ7::Message> replies;
            {
                std::lock_guard lock(mutex_);
                replies = device_.Receive(bytes);
            }
            for (auto& reply : replies) driver_.InjectSysEx(input, reply);
        });
    }
    void Unplug() {
        driver_.RemoveInputPort(input_);
        driver_.RemoveOutputPort(output_);
    }
    void SetFirmwareVersion(uint8_t major, uint8_t minor) {
        std::lock_guard lock(mutex_);
        device_.SetFirmwareVersion(major, minor);
    }
    void PlayNote() { driver_.InjectShortMessage(input_, 0x90, 60, 100); }

    Received received;

  private:
    midi::VirtualMidiDriver& driver_;
    std::mutex mutex_;
    VirtualTavrixQ7 device_;
    uint32_t input_ = 0;
    uint32_t output_ = 0;
};

// The editor's side of the link on a virtual system, with the live monitor's thru, and a
// device that can be plugged in and pulled out. The port lists are made, as the window makes
// them, when the link is built: after the ports that are there at start.
struct HotPlugRig {
    struct AtStart {
        bool device = false;
        bool synthesizer = false;
    };

    explicit HotPlugRig(AtStart atStart) : prepared(Prepare(atStart)) { ResetParaTable(table); }
    // The input ports hand their messages to the receiver and the monitor, which go before the
    // ports would: the ports close first.
    ~HotPlugRig() {
        midi::TMidiInput& input = ports.MidiInput();
        for (int32_t port = 0; port < input.Count(); ++port) input.CloseDevice(port);
    }
    HotPlugRig(const HotPlugRig&) = delete;
    HotPlugRig& operator=(const HotPlugRig&) = delete;

    uint32_t AddSynthesizer() {
        return driver.AddOutputPort("FLUID Synth (812)",
                                    [this](auto bytes) { synthesized.Add(bytes); });
    }
    // Timer3's ticks until it stops, the replies delivered before each.
    void RunIdentityPoll() {
        for (int tick = 0; tick < 7 && view.timer3; ++tick) {
            driver.WaitUntilIdle();
            connection.Timer3Timer();
        }
    }
    bool Rediscover(bool syncWaiting = false) {
        driver.WaitUntilIdle();
        return connection.Rediscover(syncWaiting);
    }
    int IdentityRequestsToDevice() {
        int count = 0;
        for (const Bytes& m : device.received.All()) count += m == kIdentityRequest ? 1 : 0;
        return count;
    }
    bool DeviceReceivedOnlyIdentityRequests() {
        for (const Bytes& m : device.received.All()) {
            if (m != kIdentityRequest) return false;
        }
        return true;
    }

    bool Prepare(AtStart atStart) {
        if (atStart.synthesizer) AddSynthesizer();
        if (atStart.device) device.PlugIn();
        return true;
    }

    midi::VirtualMidiDriver driver;
    PluggableDevice device{driver};
    Received synthesized;
    const bool prepared;
    midi::MidiPorts ports{driver};
    testing::FakeConnectionView view;
    VirtualUsbInventory usb{true};
    LinkState link;
    testing::QueuedWindowThread window;
    EditorDocument document{""};
    ParaTable& table = document.Table();
    testing::CountingDocumentView documentView;
    SysExReceiver receiver{link, window, document, documentView};
    RecordingMonitorView monitorView;
    MidiMonitor monitor{ports.MidiOutput(), link, window, monitorView};
    DeviceConnection connection{ports, usb, link, receiver, monitor, view, "."};
};

TEST(Rediscovery, DeviceUnpluggedAndPluggedInAgainIsConnectedAsAtStart) {
    HotPlugRig rig({.device = true, .synthesizer = true});
    rig.connection.Discover();
    rig.RunIdentityPoll();
    ASSERT_EQ(rig.view.connectText, "Connect");
    ASSERT_EQ(rig.view.versionText, "FW: V1.05");
    const ParaTable before = rig.table;

    rig.device.Unplug();
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_EQ(rig.view.connectText, "Disconnect");
    EXPECT_EQ(rig.view.connectColour, kDisconnectColour);
    EXPECT_EQ(rig.view.versionText, "");
    EXPECT_TRUE(rig.link.Disconnected);
    EXPECT_FALSE(rig.view.timer3);
    EXPECT_EQ(rig.view.outputItems, (std::vector<std::string>{"FLUID Synth (812)"}));
    EXPECT_TRUE(rig.view.inputItems.empty());
    // The synthesizer stays taken, its port open all along.
    EXPECT_TRUE(rig.link.GsPortFound);
    EXPECT_EQ(rig.view.checkedOutputs, (std::set<int32_t>{0}));
    EXPECT_TRUE(rig.ports.MidiOutput().IsOpen(0));

    rig.device.received.Clear();
    rig.device.SetFirmwareVersion(2, 7);
    rig.device.PlugIn();
    EXPECT_TRUE(rig.Rediscover());
    // Discovery as at start: lists, the device's ports, one identity request, then the poll.
    EXPECT_EQ(rig.view.inputItems, (std::vector<std::string>{"Tavrix-Q7"}));
    EXPECT_EQ(rig.view.outputItems, (std::vector<std::string>{"FLUID Synth (812)", "Tavrix-Q7"}));
    EXPECT_EQ(rig.view.checkedOutputs, (std::set<int32_t>{0, 1}));
    EXPECT_EQ(rig.view.checkedInputs, (std::set<int32_t>{0}));
    EXPECT_EQ(rig.link.DevicePort, 1);
    EXPECT_FALSE(rig.link.Disconnected);
    EXPECT_TRUE(rig.view.timerCheckUsb);
    EXPECT_EQ(rig.view.connectText, "Disconnect");
    EXPECT_TRUE(rig.view.timer3);
    rig.driver.WaitUntilIdle();
    EXPECT_EQ(rig.IdentityRequestsToDevice(), 1);

    rig.RunIdentityPoll();
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_EQ(rig.view.connectColour, kConnectColour);
    EXPECT_EQ(rig.view.versionText, "FW: V2.07");
    EXPECT_TRUE(rig.DeviceReceivedOnlyIdentityRequests());
    EXPECT_EQ(rig.table, before);

    // The presence probe watches the device's port again.
    rig.device.Unplug();
    rig.connection.TimerCheckUSBTimer();
    EXPECT_TRUE(rig.link.Disconnected);
}

// At start Timer3's tick looks for the identity reply; a device that comes back is shown
// connected as soon as its reply reaches the window's thread, before any tick.
TEST(Rediscovery, ADeviceThatComesBackIsConnectedAsItsReplyArrivesWithoutWaitingForTheTick) {
    HotPlugRig rig({.device = true});
    rig.connection.Discover();
    rig.driver.WaitUntilIdle();
    rig.window.RunPending();
    EXPECT_NE(rig.view.connectText, "Connect");
    EXPECT_TRUE(rig.view.timer3);
    rig.RunIdentityPoll();
    ASSERT_EQ(rig.view.connectText, "Connect");

    rig.device.Unplug();
    EXPECT_TRUE(rig.Rediscover());
    rig.device.SetFirmwareVersion(2, 7);
    rig.device.received.Clear();
    rig.device.PlugIn();
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_EQ(rig.view.connectText, "Disconnect");
    rig.driver.WaitUntilIdle();
    rig.window.RunPending();
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_EQ(rig.view.versionText, "FW: V2.07");
    EXPECT_FALSE(rig.view.timer3);
    EXPECT_EQ(rig.IdentityRequestsToDevice(), 1);
}

TEST(Rediscovery, DevicePluggedInAfterAStartWithoutItIsConnected) {
    HotPlugRig rig({});
    rig.connection.Discover();
    ASSERT_TRUE(rig.link.Disconnected);  // no input port at all
    EXPECT_TRUE(rig.Rediscover());       // nothing came: nothing changes
    EXPECT_TRUE(rig.link.Disconnected);
    EXPECT_TRUE(rig.device.received.All().empty());

    rig.device.PlugIn();
    EXPECT_TRUE(rig.Rediscover());
    rig.RunIdentityPoll();
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_EQ(rig.view.versionText, "FW: V1.05");
    EXPECT_FALSE(rig.link.Disconnected);
}

// Pulled out and plugged in again before discovery looked: the old ports are gone, the names
// are back. The device is asked again, and answers with its new version.
TEST(Rediscovery, DeviceBackWithinOneBurstIsConnectedAgain) {
    HotPlugRig rig({.device = true});
    rig.connection.Discover();
    rig.RunIdentityPoll();
    ASSERT_EQ(rig.view.versionText, "FW: V1.05");

    rig.device.Unplug();
    rig.device.SetFirmwareVersion(3, 1);
    rig.device.PlugIn();
    rig.device.received.Clear();
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_EQ(rig.view.versionText, "");
    rig.RunIdentityPoll();
    EXPECT_EQ(rig.view.versionText, "FW: V3.01");
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_GE(rig.IdentityRequestsToDevice(), 1);
}

// The presence probe may see the device go before discovery does; its result holds back every
// send until it is taken again, so the device that comes back must still be asked.
TEST(Rediscovery, DeviceLostByThePresenceProbeFirstIsAskedWhenItComesBack) {
    HotPlugRig rig({.device = true});
    rig.connection.Discover();
    rig.RunIdentityPoll();

    rig.device.Unplug();
    rig.connection.TimerCheckUSBTimer();
    ASSERT_EQ(rig.ports.LastProbeResult().load(), midi::ProbeResult::PortGone);
    ASSERT_FALSE(rig.view.timerCheckUsb);
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_TRUE(rig.view.inputItems.empty());

    rig.device.received.Clear();
    rig.device.PlugIn();
    EXPECT_TRUE(rig.Rediscover());
    rig.driver.WaitUntilIdle();
    EXPECT_EQ(rig.IdentityRequestsToDevice(), 1);
    rig.RunIdentityPoll();
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_TRUE(rig.view.timerCheckUsb);
}

TEST(Rediscovery, SynthesizerThatComesAndGoesIsTakenAndDroppedByTheThru) {
    HotPlugRig rig({.device = true});
    rig.connection.Discover();
    rig.RunIdentityPoll();
    ASSERT_FALSE(rig.link.GsPortFound);
    const int labelChanges = rig.view.connectLabelChanges;
    rig.device.received.Clear();

    const uint32_t synth = rig.AddSynthesizer();
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_TRUE(rig.link.GsPortFound);
    EXPECT_EQ(rig.link.GsPort, 1);  // after the device's output
    EXPECT_EQ(rig.link.DevicePort, 0);
    EXPECT_EQ(rig.view.checkedOutputs, (std::set<int32_t>{0, 1}));
    EXPECT_EQ(rig.view.checkedInputs, (std::set<int32_t>{0}));
    rig.device.PlayNote();
    rig.driver.WaitUntilIdle();
    EXPECT_EQ(rig.synthesized.All(), (std::vector<Bytes>{{0x90, 60, 100}}));

    rig.driver.RemoveOutputPort(synth);
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_FALSE(rig.link.GsPortFound);
    rig.device.PlayNote();
    rig.driver.WaitUntilIdle();
    EXPECT_EQ(rig.synthesized.All().size(), 1u);

    // The device was kept all along: asked nothing, still shown as connected.
    EXPECT_TRUE(rig.device.received.All().empty());
    EXPECT_EQ(rig.view.connectLabelChanges, labelChanges);
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_EQ(rig.view.versionText, "FW: V1.05");
    EXPECT_FALSE(rig.link.Disconnected);
}

// A relist would move the device's ports' indices while its answer may be on the way.
TEST(Rediscovery, WaitingWatcherPostponesARelistButNotALoss) {
    HotPlugRig rig({.device = true});
    rig.connection.Discover();
    rig.RunIdentityPoll();
    rig.AddSynthesizer();

    EXPECT_FALSE(rig.Rediscover(/*syncWaiting=*/true));
    EXPECT_FALSE(rig.link.GsPortFound);
    EXPECT_TRUE(rig.ports.MidiInput().IsOpen(0));
    EXPECT_EQ(rig.view.outputItems, (std::vector<std::string>{"Tavrix-Q7"}));

    EXPECT_TRUE(rig.Rediscover(/*syncWaiting=*/false));
    EXPECT_TRUE(rig.link.GsPortFound);

    rig.device.Unplug();
    EXPECT_TRUE(rig.Rediscover(/*syncWaiting=*/true));
    EXPECT_TRUE(rig.link.Disconnected);
    EXPECT_EQ(rig.view.connectText, "Disconnect");
}

// While the identity poll runs the device may still answer: a relist waits for it too.
TEST(Rediscovery, IdentityPollPostponesARelist) {
    HotPlugRig rig({.device = true});
    rig.connection.Discover();
    ASSERT_TRUE(rig.view.timer3);
    rig.AddSynthesizer();
    EXPECT_FALSE(rig.Rediscover());
    rig.RunIdentityPoll();
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_TRUE(rig.link.GsPortFound);
}

TEST(Rediscovery, OtherPortsThatComeAndGoAreListedAndLeaveTheDeviceAlone) {
    HotPlugRig rig({.device = true});
    rig.connection.Discover();
    rig.RunIdentityPoll();
    rig.device.received.Clear();

    const uint32_t keyboard = rig.driver.AddInputPort("Keystation 49");
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_EQ(rig.view.inputItems, (std::vector<std::string>{"Tavrix-Q7", "Keystation 49"}));
    EXPECT_EQ(rig.view.checkedInputs, (std::set<int32_t>{0}));
    EXPECT_FALSE(rig.ports.MidiInput().IsOpen(1));
    rig.driver.RemoveInputPort(keyboard);
    EXPECT_TRUE(rig.Rediscover());
    EXPECT_EQ(rig.view.inputItems, (std::vector<std::string>{"Tavrix-Q7"}));

    EXPECT_TRUE(rig.device.received.All().empty());
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_FALSE(rig.link.Disconnected);
    // The device's port is open and its answers still arrive.
    rig.device.PlayNote();
    rig.driver.WaitUntilIdle();
    rig.window.RunPending();
    EXPECT_EQ(rig.monitorView.labels.Status, "144");
}

}  // namespace
}  // namespace tavrix
