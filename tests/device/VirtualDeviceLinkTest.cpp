// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "FakeConnectionView.h"
#include "device/DeviceConnection.h"
#include "device/VirtualDeviceConnector.h"
#include "document/EditorDocument.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "model/ResetPara.h"
#include "tests/device/CountingDocumentView.h"
#include "tests/support/InputHandlerFunctions.h"
#include "tests/support/QueuedWindowThread.h"

namespace tavrix {
namespace {

using Bytes = std::vector<uint8_t>;

// The editor's side and the built-in device on one virtual MIDI system, with a window thread
// of its own: the MIDI callback thread, the window's thread and the test's thread all run, so
// that ThreadSanitizer sees every hand-over between them.
class VirtualDeviceLink : public ::testing::Test {
  protected:
    VirtualDeviceLink() {
        thru.onMidiData = [this](int32_t, uint8_t status, uint8_t data1, uint8_t data2) {
            if ((status & 0xE0) == 0x80 && link.GsPortFound) {
                ports.MidiOutput().SendShortMessage(link.GsPort, status, data1, data2);
            }
        };
        ResetParaTable(table);
        windowThreadId = window.Call([] { return std::this_thread::get_id(); });
    }

    std::vector<Bytes> SynthesizerReceived() {
        std::lock_guard lock(synthLock);
        return synthesizer;
    }

    // Everything sent so far has been answered and the answers' tasks have run.
    void Settle() {
        services.WaitUntilIdle();
        window.Call([] {});
    }

    midi::VirtualMidiDriver services;
    std::mutex synthLock;
    std::vector<Bytes> synthesizer;
    VirtualDeviceConnector device{services, [this](std::span<const uint8_t> bytes) {
                                      std::lock_guard lock(synthLock);
                                      synthesizer.emplace_back(bytes.begin(), bytes.end());
                                  }};
    testing::RunningWindowThread window;
    std::thread::id windowThreadId;
    EditorDocument document{""};
    ParaTable& table = document.Table();
    std::atomic<bool> regainOffWindowThread{false};
    testing::CountingDocumentView documentView{[this] {
        if (std::this_thread::get_id() != windowThreadId) regainOffWindowThread = true;
    }};
    LinkState link;
    SysExReceiver receiver{link, window, document, documentView};
    VirtualUsbInventory usb{true};
    testing::FakeConnectionView view;
    // A thru of the notes, as the monitor does it, running on the MIDI thread.
    testing::InputHandlerFunctions thru;
    // After the handlers and what they touch, so that the ports close first.
    midi::MidiPorts ports{services};
    DeviceConnection connection{ports, usb, link, receiver, thru, view, "."};
};

TEST_F(VirtualDeviceLink, ConnectsExchangesBothDumpsAndSoundsThePads) {
    window.Call([&] { connection.Discover(); });
    Settle();
    window.Call([&] { connection.Timer3Timer(); });
    EXPECT_EQ(view.versionText, "FW: V1.05");
    EXPECT_EQ(view.connectText, "Connect");
    EXPECT_EQ(link.DevicePort, 1);
    EXPECT_EQ(link.GsPort, 0);

    // The editor's table goes to the device, which acknowledges it.
    window.Call([&] {
        table[17].Value = 99;
        link.FwAck = false;
        ports.MidiOutput().SendSysExText(link.DevicePort, BuildDumpText(table));
    });
    Settle();
    EXPECT_TRUE(link.FwAck);
    EXPECT_EQ(device.Block().bytes[16], 99);

    // The device's table comes back into the editor's, on the window's thread.
    ParameterBlock deviceBlock = FactoryParameterBlock();
    deviceBlock.bytes[0] = 0x50;
    deviceBlock.bytes[38] = 0x0F;
    device.SetBlock(deviceBlock);
    window.Call([&] {
        link.DumpReceived = false;
        ports.MidiOutput().SendSysExText(link.DevicePort, DumpRequestText);
    });
    Settle();
    EXPECT_TRUE(link.DumpReceived);
    EXPECT_EQ(documentView.regains, 1);
    EXPECT_FALSE(regainOffWindowThread);
    const ParameterBlock editorBlock = window.Call([&] { return ParameterBlockFromTable(table); });
    EXPECT_EQ(editorBlock, deviceBlock);

    device.PlayControl(1, 100);
    device.PlayControl(17, 20);  // the slider's control change is not a note
    Settle();
    EXPECT_EQ(SynthesizerReceived(), (std::vector<Bytes>{{0x90, 0x50, 100}, {0x80, 0x50, 0}}));

    window.Call([&] { connection.FormDestroy(); });
    EXPECT_FALSE(ports.MidiOutput().IsOpen(1));
    EXPECT_FALSE(ports.MidiInput().IsOpen(0));
}

TEST_F(VirtualDeviceLink, RepliesRacingThePollAreTakenWhole) {
    window.Call([&] { connection.Discover(); });
    // Requests and replies fly while the window polls the tokens.
    std::thread requester([&] {
        for (int i = 0; i < 50; ++i) {
            ports.MidiOutput().SendSysExText(link.DevicePort, IdentityRequestText);
            ports.MidiOutput().SendSysExText(link.DevicePort, DumpRequestText);
        }
    });
    for (int tick = 0; tick < 6; ++tick) {
        window.Call([&] { connection.Timer3Timer(); });
    }
    requester.join();
    ports.MidiOutput().SendSysExText(link.DevicePort, IdentityRequestText);
    Settle();
    window.Call([&] { connection.Timer3Timer(); });
    // Taken by a racing tick or by the last one, the reply was read whole.
    EXPECT_EQ(view.versionText, "FW: V1.05");
    EXPECT_EQ(view.connectText, "Connect");
    EXPECT_FALSE(view.timer3);
    EXPECT_TRUE(link.DumpReceived);
    EXPECT_FALSE(regainOffWindowThread);
}

}  // namespace
}  // namespace tavrix
