// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/DeviceConnection.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FakeConnectionView.h"
#include "device/SynthesizerPorts.h"
#include "device/VirtualDeviceConnector.h"
#include "document/EditorDocument.h"
#include "midi/driver/MidiError.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "tests/device/CountingDocumentView.h"
#include "tests/midi/FailingMidiDriver.h"
#include "tests/support/InputHandlerFunctions.h"
#include "tests/support/QueuedWindowThread.h"

namespace tavrix {
namespace {

using Bytes = std::vector<uint8_t>;
// Compared byte for byte in RequestsTo and in the discovery test, so a message that differs in one
// byte does not count as a request.
const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};

// A virtual MIDI system with the editor's side of the link on it, as the window builds it.
struct Rig {
    // Output ports record what the editor sends them, by device id.
    int32_t AddOutput(const std::string& name) {
        // The id is the count before this port is added, so outputs get 0, 1, 2 in the order of
        // the calls. The tests rely on that order when they name ports by number.
        const auto port = static_cast<int32_t>(outputCount++);
        // The callback keeps a pointer to this Rig and its own copy of the port id, so a Rig must
        // stay where it was built while its ports exist.
        services.AddOutputPort(name, [this, port](std::span<const uint8_t> bytes) {
            // Recording shares this lock with SentTo and ForgetSent, since delivery may come from
            // another thread than the test's.
            std::lock_guard lock(sentLock);
            // The span only views the sender's bytes; they are copied here so that the record
            // outlives the call.
            sent[port].emplace_back(bytes.begin(), bytes.end());
        });
        return port;
    }
    uint32_t AddInput(const std::string& name) { return services.AddInputPort(name); }

    // Returns a copy made under the lock, so the caller can walk it while more messages arrive.
    std::vector<Bytes> SentTo(int32_t port) {
        std::lock_guard lock(sentLock);
        // Indexing creates an empty entry for a port that was sent nothing. A test that checks
        // sent.empty() must therefore do so before it calls SentTo or RequestsTo.
        return sent[port];
    }
    // Counts exact identity requests among everything the port was sent; other messages are passed
    // over.
    int32_t RequestsTo(int32_t port) {
        int32_t count = 0;
        for (const Bytes& m : SentTo(port)) count += m == kIdentityRequest ? 1 : 0;
        return count;
    }
    // Clears the record of all ports, so that a later count covers only what follows, such as a
    // single timer tick.
    void ForgetSent() {
        std::lock_guard lock(sentLock);
        sent.clear();
    }

    // Declared first and so destroyed last, because the failing driver and the ports above it are
    // built on it.
    midi::VirtualMidiDriver services;
    // Sits between the ports and the virtual system, so a test can make a chosen driver call fail
    // while ports are still added and removed through services.
    midi::fakes::FailingMidiDriver failing{services};
    testing::FakeConnectionView view;
    // The USB device counts as present unless a test calls SetPresent(false).
    VirtualUsbInventory usb{true};
    LinkState link;
    testing::QueuedWindowThread window;
    EditorDocument document{""};
    testing::CountingDocumentView documentView;
    // Built from the four members above it and so must stay declared below them.
    SysExReceiver receiver{link, window, document, documentView};
    // In the monitor's place.
    testing::InputHandlerFunctions monitor;
    std::mutex sentLock;
    // Guarded by sentLock. A port id appears here once it has been sent something or has been
    // asked about through SentTo.
    std::map<int32_t, std::vector<Bytes>> sent;
    uint32_t outputCount = 0;
    // After everything the ports deliver to or record into, so that they close first.
    midi::MidiPorts ports{failing};
    // Built last, since it takes the ports, receiver, monitor and view. The final argument is the
    // decimal separator of the version text, "." giving V1.05.
    DeviceConnection connection{ports, usb, link, receiver, monitor, view, "."};
};

// Asks the port layer itself, not the check marks in the view, so it tells what is really open.
bool OutputOpen(Rig& rig, int32_t port) {
    return rig.ports.MidiOutput().IsOpen(port);
}
bool InputOpen(Rig& rig, int32_t port) {
    return rig.ports.MidiInput().IsOpen(port);
}

// What discovery takes from one set of the system's ports, as the window and the ports show it.
struct DiscoveryCase {
    // Becomes part of the GoogleTest test name, so it must be unique within its suite and hold
    // only letters, digits and underscores.
    std::string name;
    // A name's position in the list is its port id, which the sets below refer to.
    std::vector<std::string> outputs;
    std::vector<std::string> inputs;
    // How the device was recognised. UsbPrefix can hold with no output port taken, when only an
    // input has such a name.
    DetectedBy detectMode;
    // The hidden label LbUSBNum: the device's SysEx output port.
    std::string usbNum;
    // The synthesizer's output port, when one is found.
    std::optional<int32_t> synthesizer;
    // The ports opened, each checked in its list ...
    std::set<int32_t> openedOutputs;
    // Input ids are counted apart from output ids: 0 here and 0 in openedOutputs are different
    // ports.
    std::set<int32_t> openedInputs;
    // ... and those of them that are the device's, which closing the window closes.
    std::set<int32_t> deviceOutputs;
    // Subtracted from openedInputs to get what must still be open after FormDestroy.
    std::set<int32_t> deviceInputs;
    // The output ports asked for the identity at once; the identity poll runs when any is.
    std::set<int32_t> firstRequests;
};

// GoogleTest finds this by its name and argument type and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const DiscoveryCase& c, std::ostream* out) {
    *out << c.name;
}

// Gathers the ids open at the moment of the call, so calling it before and after FormDestroy shows
// what was closed.
std::set<int32_t> OpenPorts(const midi::TMidiDevices& list) {
    std::set<int32_t> open;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list.IsOpen(i)) open.insert(i);
    }
    return open;
}

// Works on its own copy of the first set. An id in taken that is not in ports is ignored: {0, 1}
// without {1} gives {0}.
std::set<int32_t> Without(std::set<int32_t> ports, const std::set<int32_t>& taken) {
    for (int32_t port : taken) ports.erase(port);
    return ports;
}

// The values follow the field order of DiscoveryCase, and the last five are sets of one type, so
// swapping two of them still compiles. In the first case the synthesizer is output 0 and the
// device output 1: both are opened, but only 1 is the device's and is asked for its identity.
// Output 2 merely starts with the device's name and stays closed.
std::vector<DiscoveryCase> BasicDiscoveryCases() {
    return {
        {"ExactNameWithTheSynthesizerBeforeIt",
         {"Microsoft GS Wavetable Synth", "Tavrix-Q7", "Tavrix-Q7 B"},
         {"Tavrix-Q7"},
         DetectedBy::ExactName,
         "1",
         0,
         {0, 1},
         {0},
         {1},
         {0},
         {1}},
        // On Linux the ports stand in the order in which the programs started: a synthesizer
        // started after the device is listed after it, and is found there. The device's own
        // search ends at its first port of the exact name.
        {"SynthesizerAfterTheDeviceIsFoundToo",
         {"Tavrix-Q7", "Midi Through", "Tavrix-Q7", "fluidsynth-midi"},
         {"Tavrix-Q7"},
         DetectedBy::ExactName,
         "0",
         3,
         {0, 3},
         {0},
         {0},
         {0},
         {0}},
        // DevicePort ends as the last "USB" output port.
        {"UsbPrefixTakesEveryUsbPort",
         {"Midi Through Port-0", "USB MIDI Interface", "USB MIDI Interface 2"},
         {"Midi Through Port-0", "USB MIDI Interface"},
         DetectedBy::UsbPrefix,
         "2",
         std::nullopt,
         {1, 2},
         {1},
         {1, 2},
         {1},
         {1, 2}},
        {"NamesThatMerelyContainUsbAreNotTaken",
         {"2- USB MIDI Interface"},
         {"2- USB MIDI Interface"},
         DetectedBy::NoPort,
         "0",
         std::nullopt,
         {},
         {},
         {},
         {},
         {}},
        {"UsbInputsWithoutUsbOutputsSendNothing",
         {"Midi Through Port-0"},
         {"USB MIDI Interface"},
         DetectedBy::UsbPrefix,
         "0",
         std::nullopt,
         {},
         {0},
         {},
         {0},
         {}},
    };
}

// The thru goes to the synthesizer under each name its program uses, before or after the
// device; the synthesizer's port is not one of the device's.
std::vector<DiscoveryCase> SynthesizerCases() {
    // The first of each pair goes into the test name and so has no spaces; the second is the port
    // name that discovery sees.
    const std::pair<const char*, const char*> synthesizers[] = {
        {"FluidSynthOnAlsa", "FLUID Synth (812)"},
        {"FluidSynthOnJack", "fluidsynth-midi"},
        {"TiMidity", "TiMidity"},
        {"QsynthOnAlsa", "Qsynth1"},
        {"QsynthOnJack", "qsynth"},
        {"MicrosoftGs", "Microsoft GS Wavetable Synth"}};
    std::vector<DiscoveryCase> cases;
    for (const auto& [label, synthesizer] : synthesizers) {
        for (const bool after : {false, true}) {
            // The two ids are always 1 and 2, as "Midi Through" keeps 0. A found synthesizer thus
            // never has the id 0 that the test expects in GsPort when there is none.
            const int32_t synth = after ? 2 : 1;
            const int32_t device = after ? 1 : 2;
            std::vector<std::string> outputs{"Midi Through", "Tavrix-Q7"};
            // Inserting at 1 pushes the device from 1 to 2; inserting at 2 is inserting at the
            // end, which leaves the device at 1. Both agree with the ids chosen above.
            outputs.insert(outputs.begin() + synth, synthesizer);
            cases.push_back({std::string(label) + (after ? "AfterTheDevice" : "BeforeTheDevice"),
                             outputs,
                             {"Tavrix-Q7"},
                             DetectedBy::ExactName,
                             std::to_string(device),
                             synth,
                             {synth, device},
                             {0},
                             {device},
                             {0},
                             {device}});
        }
    }
    return cases;
}

// Holds no state: each test builds its own Rig. Two suites are instantiated from it, kept apart by
// their prefixes.
class DiscoveryOf : public ::testing::TestWithParam<DiscoveryCase> {};

TEST_P(DiscoveryOf, TakesTheDevicesPortsAndTheSynthesizers) {
    const DiscoveryCase& c = GetParam();
    Rig rig;
    // The ports are added before Discover, in list order, so that their ids match those in the
    // case.
    for (const std::string& name : c.outputs) rig.AddOutput(name);
    for (const std::string& name : c.inputs) rig.AddInput(name);
    rig.connection.Discover();

    // The lists show every port by name, including those that discovery does not open.
    EXPECT_EQ(rig.view.outputItems, c.outputs);
    EXPECT_EQ(rig.view.inputItems, c.inputs);
    EXPECT_EQ(rig.link.DetectMode.load(), c.detectMode);
    EXPECT_EQ(rig.view.usbNum, c.usbNum);
    // GsPort alone cannot tell "none found" from "output 0", since both read 0; GsPortFound makes
    // the difference.
    EXPECT_EQ(rig.link.GsPortFound.load(), c.synthesizer.has_value());
    EXPECT_EQ(rig.link.GsPort.load(), c.synthesizer.value_or(0));
    // The open ports are compared with the port layer here and with the check marks in the view
    // below, so neither can drift from the other unnoticed.
    EXPECT_EQ(OpenPorts(rig.ports.MidiOutput()), c.openedOutputs);
    EXPECT_EQ(OpenPorts(rig.ports.MidiInput()), c.openedInputs);
    EXPECT_EQ(rig.view.checkedOutputs, c.openedOutputs);
    EXPECT_EQ(rig.view.checkedInputs, c.openedInputs);
    EXPECT_EQ(rig.ports.MidiInput().OnSysExData, &rig.receiver);
    EXPECT_EQ(rig.ports.MidiInput().OnMidiData, &rig.monitor);
    for (int32_t port = 0; port < static_cast<int32_t>(c.outputs.size()); ++port) {
        // count gives 1 or 0, so the expected record is one request or nothing. Comparing the
        // whole record also rules out other messages: in the first case output 1 has exactly one
        // request and outputs 0 and 2 have none.
        EXPECT_EQ(rig.SentTo(port),
                  std::vector<Bytes>(c.firstRequests.count(port), kIdentityRequest))
            << "output " << port;
    }
    EXPECT_EQ(rig.view.timer3, !c.firstRequests.empty());
    EXPECT_FALSE(rig.link.Disconnected);
    EXPECT_EQ(rig.view.connectLabelChanges, 0) << "the layout's Disconnect stays";

    // What is left open must be the synthesizer's port alone: in the first case {0, 1} without {1}
    // leaves output 0.
    rig.connection.FormDestroy();
    EXPECT_EQ(OpenPorts(rig.ports.MidiOutput()), Without(c.openedOutputs, c.deviceOutputs));
    EXPECT_EQ(OpenPorts(rig.ports.MidiInput()), Without(c.openedInputs, c.deviceInputs));
}

INSTANTIATE_TEST_SUITE_P(Discovery, DiscoveryOf, ::testing::ValuesIn(BasicDiscoveryCases()),
                         [](const auto& test) { return test.param.name; });
INSTANTIATE_TEST_SUITE_P(Synthesizers, DiscoveryOf, ::testing::ValuesIn(SynthesizerCases()),
                         [](const auto& test) { return test.param.name; });

TEST(IdentityPoll, ExactNameAsksTheDevicesPortOnEveryTick) {
    Rig rig;
    rig.AddOutput("Microsoft GS Wavetable Synth");
    rig.AddOutput("Tavrix-Q7");
    rig.AddInput("Tavrix-Q7");
    rig.connection.Discover();
    // Discovery's own request is the first of the three counted below; the two ticks add the
    // others. The port only records and nothing answers, so the poll goes on.
    ASSERT_EQ(rig.RequestsTo(1), 1);

    rig.connection.Timer3Timer();
    rig.connection.Timer3Timer();
    EXPECT_EQ(rig.RequestsTo(1), 3);
    EXPECT_EQ(rig.RequestsTo(0), 0);
}

TEST(IdentityPoll, UsbPrefixAsksTheTakenPortsInTurnAndTheReplyNamesTheDevicesOutput) {
    Rig rig;
    rig.AddOutput("Midi Through Port-0");
    rig.AddOutput("USB MIDI Interface");
    rig.AddOutput("USB MIDI Interface 2");
    rig.AddInput("Midi Through Port-0");
    const uint32_t usbIn = rig.AddInput("USB MIDI Interface");
    rig.connection.Discover();

    // The poll goes to the ports discovery took, never to the unrelated port 0.
    const int32_t expectedPort[] = {1, 2, 1};
    // 1, 2, 1 shows that the turn wraps round after the last taken port.
    for (int32_t port : expectedPort) {
        rig.ForgetSent();
        rig.connection.Timer3Timer();
        EXPECT_EQ(rig.RequestsTo(port), 1);
        EXPECT_EQ(rig.RequestsTo(0), 0);
        // 3 - port is the other USB output: 2 when port is 1, and 1 when it is 2. Each tick asks
        // one port only.
        EXPECT_EQ(rig.RequestsTo(3 - port), 0);
    }

    // The reply names the device's input port; its output port of the same name takes over.
    rig.services.InjectSysEx(usbIn, IdentityReplyMessage(1, 5));
    // The reply must have been delivered before DevicePort is read.
    rig.services.WaitUntilIdle();
    EXPECT_EQ(rig.link.DevicePort, 1);
    EXPECT_EQ(rig.receiver.SysExPort(), 1);
    // The version is checked after a tick because the poll is what shows a received reply and then
    // stops itself.
    rig.connection.Timer3Timer();
    EXPECT_EQ(rig.view.versionText, "FW: V1.05");
    EXPECT_EQ(rig.view.connectText, "Connect");
    EXPECT_EQ(rig.view.connectColour, 0x00FF00u);
    EXPECT_FALSE(rig.view.timer3);
}

TEST(Discovery, ReplyTakesTheLastOutputOfTheInputsName) {
    Rig rig;
    rig.AddOutput("USB MIDI Interface");
    rig.AddOutput("USB Keyboard");
    rig.AddOutput("USB MIDI Interface");
    const uint32_t usbIn = rig.AddInput("USB MIDI Interface");
    rig.connection.Discover();
    // Discovery already ends at output 2, the last USB port. Moving DevicePort to 1, whose name
    // differs from the input's, makes sure that the 2 below comes from the reply.
    rig.link.DevicePort = 1;

    rig.services.InjectSysEx(usbIn, IdentityReplyMessage(1, 5));
    rig.services.WaitUntilIdle();
    EXPECT_EQ(rig.link.DevicePort, 2);
}

TEST(SynthesizerPorts, NamesTheSynthesizersProgramsUse) {
    struct Case {
        const char* name;
        bool synthesizer;
    };
    // The match is on the start of the name and minds case: "Microsoft G" is one letter short,
    // "fluid synth" has the wrong case, and "My FLUID Synth" has the name too late.
    const Case cases[] = {
        {"Microsoft GS Wavetable Synth", true},
        {"Microsoft GS", true},
        {"Microsoft G", false},
        {"FLUID Synth (1234)", true},  // FluidSynth's ALSA client
        {"FLUID-Synth-(1234)", true},  // the same through jackd's ALSA bridge
        {"fluidsynth-midi", true},     // FluidSynth's JACK client
        {"fluidsynth", true},          // before FluidSynth 2.0
        {"TiMidity", true},            // TiMidity's ALSA client, its first port
        {"TiMidity port 1", true},     // its further ports
        {"Qsynth1", true},             // Qsynth's first engine on ALSA
        {"qsynth", true},              // Qsynth's JACK client
        {"fluid synth", false},
        {"FLUID", false},
        {"My FLUID Synth", false},
        {"Midi Through", false},
        {"Tavrix-Q7", false},
        {"2- FLUID Synth (977)", false},  // a second instance: the first serves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSynthesizerPortName(c.name), c.synthesizer) << c.name;
    }
}

TEST(Discovery, AbsentDeviceIsDeclaredAtOnce) {
    struct Case {
        const char* name;
        bool inputPort;
        bool usbPresent;
    };
    // Each case removes one of the two conditions and keeps the other, showing that either alone
    // is enough to declare the device absent.
    const Case cases[] = {{"no input port", false, true}, {"no USB device", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.AddOutput("Tavrix-Q7");
        if (c.inputPort) rig.AddInput("Tavrix-Q7");
        rig.usb.SetPresent(c.usbPresent);
        rig.connection.Discover();

        EXPECT_TRUE(rig.link.Disconnected);
        EXPECT_EQ(rig.view.connectText, "Disconnect");
        EXPECT_EQ(rig.view.connectColour, 0xFF0000u);
        EXPECT_EQ(rig.view.outputItems, (std::vector<std::string>{"Tavrix-Q7"}));
        // The receiver is not hooked up when discovery gives up.
        EXPECT_EQ(rig.ports.MidiInput().OnSysExData, nullptr);
        EXPECT_FALSE(OutputOpen(rig, 0));
        EXPECT_FALSE(InputOpen(rig, 0));
        // Reads the map directly, so it must come before any call of SentTo, which would add an
        // entry.
        EXPECT_TRUE(rig.sent.empty());
        EXPECT_FALSE(rig.view.timer3);

        // The probe keeps running, and closing the window closes nothing.
        rig.connection.TimerCheckUSBTimer();
        // The probe looks at the input port and not at the USB inventory: with no USB device but
        // an input port it still reports PortPresent.
        EXPECT_EQ(rig.ports.LastProbeResult().load(),
                  c.inputPort ? midi::ProbeResult::PortPresent : midi::ProbeResult::PortGone);
        EXPECT_TRUE(rig.view.timerCheckUsb);
        EXPECT_NO_THROW(rig.connection.FormDestroy());
    }
}

TEST(Discovery, OpeningErrorStopsItWhereItArose) {
    Rig rig;
    rig.AddOutput("USB MIDI Interface");
    rig.AddOutput("USB MIDI Interface 2");
    rig.AddInput("USB MIDI Interface");
    rig.failing.FailCall(midi::fakes::MidiCall::OpenOutput, midi::kMidiAllocated);

    // The error leaves Discover and reaches the caller. The checks below show how far it got: the
    // first output marked, the second not reached, no input opened and no request sent.
    EXPECT_THROW(rig.connection.Discover(), midi::MidiError);
    EXPECT_EQ(rig.connection.OutputMarks(), (std::vector<bool>{true, false}))
        << "an output port is marked before it opens";
    EXPECT_FALSE(OutputOpen(rig, 0));
    EXPECT_FALSE(InputOpen(rig, 0));
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_FALSE(rig.view.timer3);
    // A port that fails to open is not an absent device, so the link is not declared disconnected.
    EXPECT_FALSE(rig.link.Disconnected);

    // The marked port never opened: closing the window passes it by without an error.
    rig.failing.ClearFailures();
    EXPECT_NO_THROW(rig.connection.FormDestroy());
}

TEST(FormDestroy, ClosesTheOpenMarkedPortsAndGoesOnPastAFailure) {
    Rig rig;
    rig.AddOutput("Microsoft GS Wavetable Synth");
    rig.AddOutput("USB MIDI Interface");
    rig.AddOutput("USB MIDI Interface 2");
    rig.AddInput("USB MIDI Interface");
    rig.connection.Discover();
    // Asserted first, since the later checks for closed ports would prove nothing about ports that
    // had never opened.
    ASSERT_TRUE(InputOpen(rig, 0));
    ASSERT_TRUE(OutputOpen(rig, 1));
    ASSERT_TRUE(OutputOpen(rig, 2));

    rig.failing.FailCall(midi::fakes::MidiCall::CloseInput, midi::kMidiInvalidHandle);
    // The error still comes out, yet both device outputs are closed afterwards, so one failed
    // close does not keep the rest open.
    EXPECT_THROW(rig.connection.FormDestroy(), midi::MidiError);
    EXPECT_FALSE(OutputOpen(rig, 1));
    EXPECT_FALSE(OutputOpen(rig, 2));
    EXPECT_TRUE(OutputOpen(rig, 0)) << "the synthesizer's port is not the device's";
}

TEST(FormDestroy, ClosesNothingOnceDisconnected) {
    Rig rig;
    rig.AddOutput("Tavrix-Q7");
    const uint32_t input = rig.AddInput("Tavrix-Q7");
    rig.connection.Discover();
    rig.services.RemoveInputPort(input);
    // Removing the port changes nothing in the link by itself; the probe has to run to notice the
    // loss and set Disconnected.
    rig.connection.TimerCheckUSBTimer();
    ASSERT_TRUE(rig.link.Disconnected);

    rig.connection.FormDestroy();
    // After a disconnection FormDestroy leaves even the device's own output open.
    EXPECT_TRUE(OutputOpen(rig, 0));
}

TEST(PresenceProbe, LossOfInputPortZeroDisconnectsOnce) {
    Rig rig;
    rig.AddOutput("Tavrix-Q7");
    const uint32_t input = rig.AddInput("Tavrix-Q7");
    rig.connection.Discover();
    // Put there by hand, as no device replies in this test. A probe that finds the port must leave
    // it, and one that misses it must clear it.
    rig.view.versionText = "FW: V1.05";

    rig.connection.TimerCheckUSBTimer();
    EXPECT_EQ(rig.ports.LastProbeResult().load(), midi::ProbeResult::PortPresent);
    EXPECT_FALSE(rig.link.Disconnected);
    EXPECT_EQ(rig.view.versionText, "FW: V1.05");

    rig.services.RemoveInputPort(input);
    rig.connection.TimerCheckUSBTimer();
    EXPECT_EQ(rig.ports.LastProbeResult().load(), midi::ProbeResult::PortGone);
    EXPECT_TRUE(rig.link.Disconnected);
    EXPECT_EQ(rig.view.versionText, "");
    EXPECT_EQ(rig.view.connectText, "Disconnect");
    EXPECT_EQ(rig.view.connectColour, 0xFF0000u);
    // The probe's timer is stopped, so the loss is handled a single time.
    EXPECT_FALSE(rig.view.timerCheckUsb);

    // The port layer now sends nothing.
    rig.ForgetSent();
    // Discovery's request was forgotten just before, so an empty record here means that this
    // message was dropped.
    rig.ports.MidiOutput().SendSysExText(0, IdentityRequestText);
    EXPECT_TRUE(rig.SentTo(0).empty());
}

// The editor on the built-in virtual device, as with TAVRIX_Q7_MIDI=virtual.
struct VirtualRig : Rig {
    // The device is attached to the base's services, which are built before it and destroyed after
    // it.
    VirtualRig() : device(services) {}
    // A request and its reply are delivered apart from the call that sends them; waiting for idle
    // lets a test read the result without a race.
    void ReplyArrives() { services.WaitUntilIdle(); }
    VirtualDeviceConnector device;
};

TEST(IdentityPoll, ShowsTheDevicesFirmwareVersion) {
    struct Case {
        uint8_t major, minor;
        const char* text;
    };
    // Both bytes are shown as decimal numbers, the minor one padded to two digits: 0x0A gives 10,
    // not 0A, and 0x05 gives 05.
    const Case cases[] = {{0x01, 0x05, "FW: V1.05"},
                          {0x01, 0x0A, "FW: V1.10"},
                          {0x02, 0x00, "FW: V2.00"},
                          {0x00, 0x05, "FW: V0.05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VirtualRig rig;
        // Set before Discover, because discovery sends the first request and the device answers
        // with the version it has then.
        rig.device.SetFirmwareVersion(c.major, c.minor);
        rig.connection.Discover();
        EXPECT_EQ(rig.link.DetectMode.load(), DetectedBy::ExactName);
        EXPECT_EQ(rig.view.usbNum, "1");
        EXPECT_TRUE(rig.link.GsPortFound);
        EXPECT_EQ(rig.link.GsPort, 0);
        rig.ReplyArrives();
        rig.device.SetSilent(true);  // no new reply to this tick's request

        rig.connection.Timer3Timer();
        rig.ReplyArrives();
        EXPECT_EQ(rig.view.versionText, c.text);
        EXPECT_EQ(rig.view.connectText, "Connect");
        EXPECT_FALSE(rig.view.timer3);
        // The tick empties the token it has shown, so a later tick cannot take the same reply
        // again. Silencing the device above keeps a fresh reply from filling it.
        EXPECT_EQ(rig.receiver.Tokens()[1], std::nullopt) << "the reply is taken once";
    }
}

TEST(IdentityPoll, VersionUsesTheGivenDecimalSeparator) {
    VirtualRig rig;
    // A second connection on the same ports and view. The rig's own connection is never started
    // here, so only this one writes the version text.
    DeviceConnection comma(rig.ports, rig.usb, rig.link, rig.receiver, rig.monitor, rig.view, ",");
    comma.Discover();
    rig.ReplyArrives();
    comma.Timer3Timer();
    EXPECT_EQ(rig.view.versionText, "FW: V1,05");
}

TEST(IdentityPoll, SilentDeviceStopsThePollAfterSevenTicks) {
    VirtualRig rig;
    rig.device.SetSilent(true);
    rig.connection.Discover();
    for (int tick = 1; tick <= 7; ++tick) {
        // Checked before each tick, so the poll must survive six ticks and stop at the seventh;
        // discovery's own request is not counted as one.
        ASSERT_TRUE(rig.view.timer3) << tick;
        rig.connection.Timer3Timer();
        rig.ReplyArrives();
    }
    EXPECT_FALSE(rig.view.timer3);
    EXPECT_EQ(rig.view.versionText, "");
    EXPECT_EQ(rig.view.connectText, "Disconnect");
    // Silence ends the poll and shows "Disconnect", but the ports are still there, so the link
    // itself is not marked as lost.
    EXPECT_FALSE(rig.link.Disconnected);
}

}  // namespace
}  // namespace tavrix
