// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <jack/jack.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "midi/MidiPorts.h"
#include "midi/driver/MidiDriverFactory.h"
#include "midi/driver/MidiError.h"
#include "midi/jack/JackMidiDriver.h"
#include "tests/midi/SysExMessage.h"
#include "tests/midi/jack/JackPeer.h"
#include "tests/support/InputHandlerFunctions.h"
#include "tests/support/MissingComponent.h"

namespace tavrix::midi {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

constexpr auto kTimeout = 15s;  // a limit for waiting, not a timing requirement

int32_t IndexOf(const TMidiDevices& list, const std::string& name) {
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list.Name(i) == name) return i;
    }
    return -1;
}

// The JACK driver under the port layer, and a peer client whose ports the layer lists.
class JackMidiDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServerAnswers()) {
            const char* server = std::getenv("JACK_DEFAULT_SERVER");
            SKIP_WITHOUT_COMPONENT("no JACK server answers (JACK_DEFAULT_SERVER=" +
                                   std::string(server != nullptr ? server : "") +
                                   "); the jack_server fixture starts one when jackd is installed");
        }
        peer = std::make_unique<JackPeer>("TavrixPeer", "Tavrix-Q7 out", "Tavrix-Q7 in");
        ASSERT_TRUE(peer->Ok());
        driver = CreateMidiDriver(MidiBackend::Jack);
        handlers.onMidiData = [this](int32_t, uint8_t s, uint8_t d1, uint8_t d2) {
            if (s == JackPeer::kLineCheck) {
                std::lock_guard lock(mutex);
                ++lineChecks;
                arrived.notify_all();
                return;
            }
            Record(Bytes{s, d1, d2});
        };
        handlers.onSysExData = [this](int32_t, std::span<const uint8_t> stream) {
            Record(Bytes(stream.begin(), stream.end()));
        };
        BuildLists();
    }

    // New lists over the ports as they are now, with the recorders as the input handlers.
    void BuildLists() {
        ports = std::make_unique<MidiPorts>(*driver);
        handlers.InstallOn(ports->MidiInput());
    }

    void TearDown() override {
        ports.reset();
        driver.reset();
        peer.reset();
    }

    void Record(Bytes bytes) {
        std::lock_guard lock(mutex);
        received.push_back(std::move(bytes));
        arrived.notify_all();
    }

    std::vector<Bytes> WaitForReceived(std::size_t count) {
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, kTimeout, [&] { return received.size() >= count; });
        return received;
    }

    // Opening a port connects the back-end's own JACK port to the peer's.
    void OpenInputFromPeer() {
        const int32_t index = IndexOf(ports->MidiInput(), "TavrixPeer");
        ASSERT_GE(index, 0);
        ports->MidiInput().OpenDevice(index);
        ASSERT_TRUE(InputCarries(*peer));
    }

    // A new JACK connection carries events only some cycles after the server reports it:
    // line checks go out until one arrives. The recorders leave them out.
    bool InputCarries(JackPeer& from) {
        if (!from.WaitUntilOutConnected(kTimeout)) return false;
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (std::chrono::steady_clock::now() < end) {
            from.Send({JackPeer::kLineCheck});
            std::unique_lock lock(mutex);
            if (arrived.wait_for(lock, 20ms, [&] { return lineChecks > 0; })) return true;
        }
        return false;
    }

    bool OutputCarries(int32_t index) {
        if (!peer->WaitUntilInConnected(kTimeout)) return false;
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (std::chrono::steady_clock::now() < end) {
            ports->MidiOutput().SendShortMessage(index, JackPeer::kLineCheck, 0, 0);
            std::this_thread::sleep_for(20ms);
            if (peer->LineCheckArrived()) return true;
        }
        return false;
    }

    int32_t OpenOutputToPeer() {
        const int32_t index = IndexOf(ports->MidiOutput(), "TavrixPeer");
        EXPECT_GE(index, 0);
        ports->MidiOutput().OpenDevice(index);
        EXPECT_TRUE(OutputCarries(index));
        return index;
    }

    std::unique_ptr<JackPeer> peer;
    std::unique_ptr<MidiDriver> driver;
    testing::InputHandlerFunctions handlers;
    std::unique_ptr<MidiPorts> ports;
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Bytes> received;
    int lineChecks = 0;
};

// The input list holds the ports the editor reads from (the peer's output port only), the
// output list those it writes to; each shows the peer's client name.
TEST_F(JackMidiDriverTest, ListsThePeersPortsByItsClientsNameAndNotItsOwn) {
    const std::pair<const TMidiDevices*, std::string> lists[] = {
        {&ports->MidiInput(), "TavrixPeer:Tavrix-Q7 out"},
        {&ports->MidiOutput(), "TavrixPeer:Tavrix-Q7 in"}};
    for (const auto& [list, peersPort] : lists) {
        std::vector<std::string> peers;
        for (int32_t i = 0; i < list->Count(); ++i) {
            if (list->Name(i).starts_with("TavrixPeer")) peers.push_back(list->Name(i));
        }
        EXPECT_EQ(peers, std::vector<std::string>{"TavrixPeer"});
        EXPECT_EQ(list->Port(IndexOf(*list, "TavrixPeer")).fullName, peersPort);
    }
    OpenOutputToPeer();
    TMidiOutput relisted(*driver, ports->LastProbeResult());
    for (int32_t i = 0; i < relisted.Count(); ++i) {
        EXPECT_EQ(relisted.Name(i).find("Tavrix-Q7 Editor"), std::string::npos);
    }
}

TEST_F(JackMidiDriverTest, ALongNameIsCutTo31Characters) {
    JackPeer longNamed("A client name of well over thirty-one characters", "out", "in");
    TMidiInput input(*driver);
    EXPECT_GE(IndexOf(input, "A client name of well over thir"), 0);
}

TEST_F(JackMidiDriverTest, ShortMessagesPassBothWays) {
    OpenInputFromPeer();
    peer->Send({0x90, 0x3C, 0x64});
    EXPECT_EQ(WaitForReceived(1), (std::vector<Bytes>{{0x90, 0x3C, 0x64}}));

    const int32_t out = OpenOutputToPeer();
    ports->MidiOutput().SendShortMessage(out, 0x80, 0x3C, 0x00);
    EXPECT_EQ(peer->Receive(1, kTimeout), (std::vector<Bytes>{{0x80, 0x3C, 0x00}}));
}

TEST_F(JackMidiDriverTest, SysExOf6And47And3000BytesReachesTheLayerInBufferPieces) {
    OpenInputFromPeer();
    const Bytes m6 = SysExMessage(6), m47 = SysExMessage(47), m3000 = SysExMessage(3000);
    peer->Send(m6);
    peer->Send(m47);
    peer->Send(m3000);
    const auto got = WaitForReceived(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], m6);
    EXPECT_EQ(got[1], m47);
    EXPECT_EQ(got[2], Bytes(m3000.begin(), m3000.begin() + 2048));
    EXPECT_EQ(got[3], Bytes(m3000.begin() + 2048, m3000.end()));
}

TEST_F(JackMidiDriverTest, SysExOf6And47And3000BytesReachesThePeerWhole) {
    const int32_t out = OpenOutputToPeer();
    const Bytes m6 = SysExMessage(6), m47 = SysExMessage(47), m3000 = SysExMessage(3000);
    for (const Bytes* m : {&m6, &m47, &m3000}) ports->MidiOutput().SendSysExStream(out, *m);
    EXPECT_EQ(peer->Receive(3, kTimeout), (std::vector<Bytes>{m6, m47, m3000}));
}

TEST_F(JackMidiDriverTest, TheZerosAfterTheF7OfATextAreNotSent) {
    const int32_t out = OpenOutputToPeer();
    ports->MidiOutput().SendSysExText(out, "F0 7E 00 06 01 F7 00 00 00 00");
    EXPECT_EQ(peer->Receive(1, kTimeout),
              (std::vector<Bytes>{{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}}));
}

TEST_F(JackMidiDriverTest, AnIndexStaysBoundToItsPortWhenTheNumberingMoves) {
    JackPeer second("TavrixSecondPeer", "Second out", "Second in");
    BuildLists();
    TMidiInput& input = ports->MidiInput();
    const int32_t secondIndex = IndexOf(input, "TavrixSecondPeer");
    const int32_t firstIndex = IndexOf(input, "TavrixPeer");
    ASSERT_GE(secondIndex, 0);
    ASSERT_GE(firstIndex, 0);
    // Removing the port listed first moves RtMidi's numbers of the ports after it.
    if (firstIndex < secondIndex) {
        peer->UnregisterOut();
        input.OpenDevice(secondIndex);
        ASSERT_TRUE(InputCarries(second));
        second.Send({0xB0, 0x07, 0x7F});
        EXPECT_EQ(WaitForReceived(1), (std::vector<Bytes>{{0xB0, 0x07, 0x7F}}));
        EXPECT_EQ(ports->ProbeInputPort(firstIndex), kMidiBadDeviceId);
        EXPECT_THROW(input.OpenDevice(firstIndex), MidiError);
    } else {
        second.UnregisterOut();
        input.OpenDevice(firstIndex);
        ASSERT_TRUE(InputCarries(*peer));
        peer->Send({0xB0, 0x07, 0x7F});
        EXPECT_EQ(WaitForReceived(1), (std::vector<Bytes>{{0xB0, 0x07, 0x7F}}));
        EXPECT_THROW(input.OpenDevice(secondIndex), MidiError);
    }
}

TEST_F(JackMidiDriverTest, PortsCloseAndOpenAgain) {
    OpenInputFromPeer();
    const int32_t index = IndexOf(ports->MidiInput(), "TavrixPeer");
    ports->MidiInput().CloseDevice(index);
    EXPECT_FALSE(ports->MidiInput().IsOpen(index));
    OpenInputFromPeer();
    peer->Send({0x90, 0x40, 0x01});
    EXPECT_EQ(WaitForReceived(1), (std::vector<Bytes>{{0x90, 0x40, 0x01}}));
}

TEST_F(JackMidiDriverTest, APortCarriesItsFullNameClientAndAliases) {
    peer->SetOutAlias("alsa_pcm:Tavrix-Q7/midi_capture_1");
    BuildLists();
    const int32_t index = IndexOf(ports->MidiInput(), "TavrixPeer");
    ASSERT_GE(index, 0);
    const MidiPortInfo& port = ports->MidiInput().Port(index);
    EXPECT_EQ(port.fullName, "TavrixPeer:Tavrix-Q7 out");
    EXPECT_EQ(port.clientName, "TavrixPeer");
    EXPECT_EQ(port.aliases, std::vector<std::string>{"alsa_pcm:Tavrix-Q7/midi_capture_1"});
    EXPECT_NE(port.id, 0u);
}

// A bridge's port is listed under the device its alias names, as PipeWire names a USB device's
// port: the aliases come from the server with the list, and the list is named as a whole.
TEST_F(JackMidiDriverTest, ABridgedPortIsListedUnderTheDeviceItsAliasNames) {
    JackPeer bridge("Midi-Bridge", "Tavrix-Q7 at usb-0000-00-14.0-2", "unused in");
    ASSERT_TRUE(bridge.Ok());
    BuildLists();
    EXPECT_GE(IndexOf(ports->MidiInput(), "Midi-Bridge"), 0) << "without an alias";
    EXPECT_EQ(IndexOf(ports->MidiInput(), "Tavrix-Q7"), -1);

    bridge.SetOutAlias("Tavrix-Q7:Tavrix-Q7 MIDI 1");
    BuildLists();
    const int32_t index = IndexOf(ports->MidiInput(), "Tavrix-Q7");
    ASSERT_GE(index, 0);
    EXPECT_EQ(ports->MidiInput().Port(index).fullName,
              "Midi-Bridge:Tavrix-Q7 at usb-0000-00-14.0-2");
    EXPECT_GE(IndexOf(ports->MidiInput(), "TavrixPeer"), 0);
}

TEST_F(JackMidiDriverTest, ANewPortIsAnnounced) {
    std::atomic<int> changes{0};
    ASSERT_TRUE(driver->NotifyPortChanges([&changes] { changes.fetch_add(1); }));
    JackPeer late("TavrixLatePeer", "late out", "late in");
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    while (changes.load() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GT(changes.load(), 0);
    driver->NotifyPortChanges({});
}

// The route forwards note-off and note-on from the input to the synthesizer's port inside the
// JACK cycle; the handler still sees every message, and the other messages stay where they are.
TEST_F(JackMidiDriverTest, TheNoteRouteForwardsNotesOnlyAndTheHandlerSeesEverything) {
    OpenInputFromPeer();
    const int32_t out = OpenOutputToPeer();
    ASSERT_TRUE(ports->MidiOutput().RouteNotesTo(out));
    EXPECT_TRUE(ports->MidiOutput().RoutesNotesInSystem());
    const std::vector<Bytes> played = {{0x90, 0x3C, 0x64},
                                       {0xB0, 0x07, 0x7F},
                                       {0x80, 0x3C, 0x00},
                                       {0x9F, 0x24, 0x01},
                                       {0xA0, 0x3C, 0x10}};
    for (const Bytes& m : played) peer->Send(m);
    EXPECT_EQ(WaitForReceived(played.size()), played);
    EXPECT_EQ(peer->Receive(3, kTimeout),
              (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}, {0x9F, 0x24, 0x01}}));

    // While the probe finds the device gone nothing is forwarded; closing the port ends the
    // route.
    ports->SetLastProbeResult(ProbeResult::PortGone);
    peer->Send({0x90, 0x40, 0x40});
    WaitForReceived(played.size() + 1);
    ports->SetLastProbeResult(ProbeResult::PortPresent);
    ports->MidiOutput().CloseDevice(out);
    EXPECT_FALSE(ports->MidiOutput().RoutesNotesInSystem());
    EXPECT_EQ(peer->Receive(4, 200ms).size(), 3u);
}

int g_libjackMessages = 0;

// A flood of notes through the route: what the synthesizer's port has no room for in a cycle is
// counted, and libjack never has to complain about a write beyond the room.
TEST_F(JackMidiDriverTest, AFloodThroughTheRouteIsCountedAndNeverOverfillsThePort) {
    JackPeer second("TavrixSecondSource", "Second out", "Second in");
    BuildLists();
    OpenInputFromPeer();
    const int32_t secondIndex = IndexOf(ports->MidiInput(), "TavrixSecondSource");
    ASSERT_GE(secondIndex, 0);
    ports->MidiInput().OpenDevice(secondIndex);
    ASSERT_TRUE(InputCarries(second));
    const int32_t out = OpenOutputToPeer();
    ASSERT_TRUE(ports->MidiOutput().RouteNotesTo(out));

    g_libjackMessages = 0;
    jack_set_error_function([](const char*) { ++g_libjackMessages; });
    // More than a port buffer holds, from each source, let go at once: both sources then fill
    // the same cycles, whatever the load of the machine.
    constexpr int kNotes = 4000;
    peer->HoldSending(true);
    second.HoldSending(true);
    for (int i = 0; i < kNotes; ++i) {
        const Bytes note{0x90, static_cast<uint8_t>(i & 0x7F), 0x40};
        peer->Send(note);
        second.Send(note);
    }
    peer->HoldSending(false);
    second.HoldSending(false);
    // Waits until the handler has seen them, as far as the server carried them all (a slow
    // build may miss cycles).
    WaitForReceived(2 * kNotes);
    peer->Receive(2 * kNotes, 200ms);
    jack_set_error_function(nullptr);

    auto& jack = dynamic_cast<JackMidiDriver&>(*driver);
    EXPECT_GT(jack.RefusedEvents(), 0u) << "both sources filled a cycle: more than one port holds";
    EXPECT_EQ(g_libjackMessages, 0);
}

// An F0 followed by data without end: the handler gets it piece by piece while it comes.
TEST_F(JackMidiDriverTest, AnUnterminatedSysExMessageArrivesPieceByPiece) {
    OpenInputFromPeer();
    Bytes event(1000, 0x11);
    event[0] = 0xF0;
    peer->Send(event);
    event[0] = 0x11;
    for (int i = 1; i < 100; ++i) peer->Send(event);
    const auto got = WaitForReceived(48);
    ASSERT_EQ(got.size(), 48u) << "100,000 bytes give 48 full pieces before the port closes";
    for (const Bytes& piece : got) EXPECT_EQ(piece.size(), 2048u);
}

// The handler stops taking messages while the wire goes on: what the input ring cannot hold is
// dropped and counted, and the port goes on receiving once the handler is back.
TEST_F(JackMidiDriverTest, WhatTheHandlerIsTooSlowForIsDroppedAndCounted) {
    std::mutex gate;
    std::unique_lock closed(gate);
    std::atomic<std::size_t> bytes{0};
    handlers.onSysExData = [&](int32_t, std::span<const uint8_t> piece) {
        std::lock_guard wait(gate);
        bytes.fetch_add(piece.size());
    };
    OpenInputFromPeer();
    Bytes event(1024, 0x22);
    constexpr int kEvents = 2048;  // 2 MiB, twice the ring
    // The peer's queue drains only while the server runs its cycles: a server that stopped
    // serving the peer must fail the test, not hold it for ever. The test goes on to its end
    // even then, as the port must be closed before the handler's state goes.
    const auto giveUp = std::chrono::steady_clock::now() + 6 * kTimeout;
    bool stalled = false;
    for (int i = 0; i < kEvents && !stalled; ++i) {
        event[0] = i == 0 ? 0xF0 : 0x22;
        event.back() = i == kEvents - 1 ? 0xF7 : 0x22;
        while (!stalled && !peer->Send(event)) {
            stalled = std::chrono::steady_clock::now() >= giveUp;
            std::this_thread::sleep_for(1ms);
        }
    }
    EXPECT_FALSE(stalled) << "the wire stalled";
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    while (driver->DroppedInput() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1ms);
    }
    closed.unlock();
    EXPECT_GT(driver->DroppedInput(), 0u);
    peer->Send({0xF0, 0x01, 0xF7});
    const auto until = std::chrono::steady_clock::now() + kTimeout;
    while (bytes.load() < 3 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    // Closing delivers what is still queued: the handler's state may go after it.
    ports->MidiInput().CloseDevice(IndexOf(ports->MidiInput(), "TavrixPeer"));
    EXPECT_LT(bytes.load(), std::size_t{kEvents} * 1024) << "some of it was dropped";
    EXPECT_GT(bytes.load(), 0u);
}

}  // namespace
}  // namespace tavrix::midi
