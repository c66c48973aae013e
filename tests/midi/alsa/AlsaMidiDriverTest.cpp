// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The ALSA driver against a real sequencer: run inside the test machine of tests/alsa-vm,
// whose kernel has the sequencer's "Midi Through" client. Elsewhere the tests skip.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "midi/MidiPorts.h"
#include "midi/alsa/AlsaMidiDriver.h"
#include "midi/driver/EditorClientName.h"
#include "midi/driver/MidiError.h"
#include "tests/midi/SysExMessage.h"
#include "tests/midi/alsa/AlsaPeer.h"
#include "tests/midi/alsa/AlsaTestClient.h"
#include "tests/support/InputHandlerFunctions.h"
#include "tests/support/MissingComponent.h"

namespace tavrix::midi {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

constexpr auto kTimeout = 20s;  // a limit for waiting, not a timing requirement

// The process's resident memory now.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Records what reaches the editor's receiver; forwards each note to thru while it is set, on
// the thread that delivers, as the monitor does.
class Recorder final : public MidiReceiver {
  public:
    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept override {
        if (MidiOutputPort* target = thru.load();
            target != nullptr && status >= 0x80 && status <= 0x9F) {
            target->SendShort(status, data1, data2);
        }
        const uint8_t bytes[] = {status, data1, data2};
        Record(bytes, 0);
    }
    void SysExPiece(std::span<const uint8_t> piece) noexcept override {
        if (blocked.load()) {
            std::lock_guard wait(gate);
        }
        Record(piece, piece.size());
    }

    std::vector<Bytes> WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, kTimeout, [&] { return messages_.size() >= count; });
        return messages_;
    }
    // Waits until a message equal to last arrived; false after the timeout.
    bool WaitForMessage(const Bytes& last) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, kTimeout, [&] {
            return std::find(messages_.begin(), messages_.end(), last) != messages_.end();
        });
    }
    bool WaitForSysExBytes(std::size_t bytes, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, timeout, [&] { return sysExBytes_ >= bytes; });
    }
    std::size_t SysExBytes() {
        std::lock_guard lock(mutex_);
        return sysExBytes_;
    }
    std::size_t LongestPiece() {
        std::lock_guard lock(mutex_);
        return longestPiece_;
    }
    // Keeps only the count of what arrives from now on (a long flood).
    void KeepNoMessages() {
        std::lock_guard lock(mutex_);
        keep_ = false;
    }

    std::atomic<MidiOutputPort*> thru{nullptr};
    std::atomic<bool> blocked{false};
    std::mutex gate;  // held by the test while blocked: the handler waits

  private:
    // Allocates only for what it keeps: the memory test measures the driver, not this.
    void Record(std::span<const uint8_t> bytes, std::size_t sysEx) {
        std::lock_guard lock(mutex_);
        sysExBytes_ += sysEx;
        longestPiece_ = std::max(longestPiece_, sysEx);
        if (keep_ || sysEx == 0 || bytes.back() == 0xF7)
            messages_.emplace_back(bytes.begin(), bytes.end());
        arrived_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Bytes> messages_;
    std::size_t sysExBytes_ = 0;
    std::size_t longestPiece_ = 0;
    bool keep_ = true;
};

// Counts the driver's port-change notices, which come on its reader thread.
class PortChanges {
  public:
    explicit PortChanges(MidiDriver& driver) : driver_(driver) {
        told_ = driver_.NotifyPortChanges([this] {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        });
    }
    ~PortChanges() { driver_.NotifyPortChanges({}); }
    PortChanges(const PortChanges&) = delete;
    PortChanges& operator=(const PortChanges&) = delete;

    bool Told() const { return told_; }
    int Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    // Waits until a notice came after the count seen; false after the timeout.
    bool WaitForOneAfter(int seen) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kTimeout, [&] { return count_ > seen; });
    }

  private:
    MidiDriver& driver_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
    bool told_ = false;
};

class AlsaMidiDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access("/dev/snd/seq", F_OK) != 0) {
            SKIP_WITHOUT_COMPONENT(
                "no ALSA sequencer here; ctest runs these tests in the test "
                "machine (tests/alsa-vm/run-in-vm.sh)");
        }
        ASSERT_EQ(peer.Failure(), "");
        driver = std::make_unique<AlsaMidiDriver>();
    }

    void OpenInputFromThrough() {
        ASSERT_EQ(driver->OpenInput(peer.ThroughId(), recorder, input), kMidiOk);
    }

    AlsaPeer peer;
    std::unique_ptr<AlsaMidiDriver> driver;
    Recorder recorder;
    std::unique_ptr<MidiInputPort> input;
};

const MidiPortInfo* Find(const std::vector<MidiPortInfo>& ports, uint32_t id) {
    const auto it =
        std::find_if(ports.begin(), ports.end(), [&](const auto& port) { return port.id == id; });
    return it == ports.end() ? nullptr : &*it;
}

// A device plugged in is announced and listed both ways under its client's and port's names;
// messages pass both ways; unplugged, it is announced and gone; plugged in again (the sequencer
// may give it the same numbers) it is found and works, all with the same driver.
TEST_F(AlsaMidiDriverTest, ADeviceIsFoundWorksBothWaysAndIsFoundAgainAfterItWasUnplugged) {
    PortChanges changes(*driver);
    ASSERT_TRUE(changes.Told());
    const AlsaTestClient::Bytes request = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x00, 0x20, 0x3C, 0xF7};
    uint32_t lastId = 0;
    for (const char* plug : {"plugged in", "plugged in again"}) {
        SCOPED_TRACE(plug);
        int seen = changes.Count();
        auto device = std::make_unique<AlsaTestClient>("Tavrix-Q7", "Tavrix-Q7 MIDI 1");
        ASSERT_TRUE(device->Ready());
        ASSERT_TRUE(changes.WaitForOneAfter(seen));
        std::vector<MidiPortInfo> inputs, outputs;
        ASSERT_EQ(driver->ListInputs(inputs), kMidiOk);
        ASSERT_EQ(driver->ListOutputs(outputs), kMidiOk);
        for (const auto* list : {&inputs, &outputs}) {
            const MidiPortInfo* found = Find(*list, device->Id());
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->clientName, "Tavrix-Q7");
            EXPECT_EQ(found->portName, "Tavrix-Q7 MIDI 1");
        }
        lastId = device->Id();

        Recorder fromDevice;
        std::unique_ptr<MidiInputPort> in;
        std::unique_ptr<MidiOutputPort> out;
        ASSERT_EQ(driver->OpenInput(device->Id(), fromDevice, in), kMidiOk);
        ASSERT_EQ(driver->OpenOutput(device->Id(), out), kMidiOk);
        EXPECT_EQ(out->SendSysEx(request), kMidiOk);
        EXPECT_EQ(device->Receive(1, kTimeout), std::vector<AlsaTestClient::Bytes>{request});
        device->Send(reply);
        device->Send({0xB0, 0x07, 0x64});
        EXPECT_EQ(fromDevice.WaitFor(2), (std::vector<Bytes>{reply, {0xB0, 0x07, 0x64}}));

        seen = changes.Count();
        device.reset();
        EXPECT_TRUE(changes.WaitForOneAfter(seen));
        ASSERT_EQ(driver->ListInputs(inputs), kMidiOk);
        EXPECT_EQ(Find(inputs, lastId), nullptr);
        EXPECT_EQ(in->Close(), kMidiOk);
        EXPECT_EQ(out->Close(), kMidiOk);
    }
}

// A device published by another driver (the simulator's) is one client with one port both
// ways, as a USB device is: listed once in each list under the same identity, and what each
// side sends reaches the other's receiver.
TEST_F(AlsaMidiDriverTest, APublishedDeviceIsOneClientWithOnePortBothWays) {
    PortChanges changes(*driver);
    AlsaMidiDriver simulator("Tavrix-Q7");
    Recorder atDevice;
    std::unique_ptr<MidiInputPort> deviceIn;
    std::unique_ptr<MidiOutputPort> deviceOut;
    ASSERT_EQ(simulator.PublishDevice({"Tavrix-Q7 MIDI 1", "Tavrix-Q7 MIDI 1", ""}, atDevice,
                                      deviceIn, deviceOut),
              kMidiOk);
    ASSERT_TRUE(changes.WaitForOneAfter(0));
    std::vector<MidiPortInfo> inputs, outputs;
    ASSERT_EQ(driver->ListInputs(inputs), kMidiOk);
    ASSERT_EQ(driver->ListOutputs(outputs), kMidiOk);
    std::vector<MidiPortId> ids;
    for (const auto* list : {&inputs, &outputs}) {
        for (const MidiPortInfo& port : *list) {
            if (port.clientName != "Tavrix-Q7") continue;
            EXPECT_EQ(port.portName, "Tavrix-Q7 MIDI 1");
            EXPECT_EQ(port.name, "Tavrix-Q7");
            ids.push_back(port.id);
        }
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);

    std::unique_ptr<MidiInputPort> in;
    std::unique_ptr<MidiOutputPort> out;
    ASSERT_EQ(driver->OpenInput(ids[0], recorder, in), kMidiOk);
    ASSERT_EQ(driver->OpenOutput(ids[0], out), kMidiOk);
    const Bytes request = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x00, 0x20, 0x3C, 0xF7};
    EXPECT_EQ(out->SendSysEx(request), kMidiOk);
    EXPECT_EQ(atDevice.WaitFor(1), std::vector<Bytes>{request});
    EXPECT_EQ(deviceOut->SendSysEx(reply), kMidiOk);
    EXPECT_EQ(deviceOut->SendShort(0x90, 0x24, 0x64), kMidiOk);
    EXPECT_EQ(recorder.WaitFor(2), (std::vector<Bytes>{reply, {0x90, 0x24, 0x64}}));
    EXPECT_EQ(in->Close(), kMidiOk);
    EXPECT_EQ(out->Close(), kMidiOk);
    EXPECT_EQ(deviceIn->Close(), kMidiOk);
    EXPECT_EQ(deviceOut->Close(), kMidiOk);
}

// A synthesizer started after the editor is announced, listed and played.
TEST_F(AlsaMidiDriverTest, ASynthesizerStartedAfterTheEditorGetsTheNotes) {
    PortChanges changes(*driver);
    AlsaTestClient synth("FluidSynth", "Synth input port");
    ASSERT_TRUE(synth.Ready());
    ASSERT_TRUE(changes.WaitForOneAfter(0));
    std::vector<MidiPortInfo> outputs;
    ASSERT_EQ(driver->ListOutputs(outputs), kMidiOk);
    ASSERT_NE(Find(outputs, synth.Id()), nullptr);
    std::unique_ptr<MidiOutputPort> out;
    ASSERT_EQ(driver->OpenOutput(synth.Id(), out), kMidiOk);
    EXPECT_EQ(out->SendShort(0x90, 0x3C, 0x64), kMidiOk);
    EXPECT_EQ(out->SendShort(0x80, 0x3C, 0x00), kMidiOk);
    EXPECT_EQ(synth.Receive(2, kTimeout),
              (std::vector<AlsaTestClient::Bytes>{{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}}));
}

// The through port is listed both ways under its client's name, the peer's synthesizer as an
// output; the editor's own port (an open input) is in neither list.
TEST_F(AlsaMidiDriverTest, ListsTheThroughPortByItsClientsNameAndNotTheEditorsOwn) {
    OpenInputFromThrough();
    std::vector<MidiPortInfo> inputs, outputs;
    ASSERT_EQ(driver->ListInputs(inputs), kMidiOk);
    ASSERT_EQ(driver->ListOutputs(outputs), kMidiOk);
    ASSERT_NE(Find(inputs, peer.ThroughId()), nullptr);
    EXPECT_EQ(Find(inputs, peer.ThroughId())->name, "Midi Through");
    ASSERT_NE(Find(outputs, peer.ThroughId()), nullptr);
    EXPECT_EQ(Find(outputs, peer.ThroughId())->name, "Midi Through");
    ASSERT_NE(Find(outputs, peer.SynthId()), nullptr);
    EXPECT_EQ(Find(outputs, peer.SynthId())->name, "TavrixPeer");
    EXPECT_EQ(Find(inputs, peer.SynthId()), nullptr);
    for (const auto* list : {&inputs, &outputs}) {
        for (const MidiPortInfo& port : *list) {
            EXPECT_EQ(port.fullName.find("Tavrix-Q7 Editor"), std::string::npos) << port.fullName;
        }
    }
}

// A connection another client made to the editor's own input port (as aconnect makes one), and
// the port itself, survive a client that comes and goes, which the editor is told of: relisting
// closes and opens no port that is still there.
TEST_F(AlsaMidiDriverTest, ARelistKeepsTheEditorsPortAndAConnectionMadeToIt) {
    testing::InputHandlerFunctions handlers;
    handlers.onMidiData = [this](int32_t, uint8_t status, uint8_t data1, uint8_t data2) {
        recorder.ShortMessage(status, data1, data2);
    };
    MidiPorts ports(*driver);
    TMidiInput& inputs = ports.MidiInput();
    inputs.OnMidiData = &handlers;
    auto indexOfThrough = [&] {
        for (int32_t i = 0; i < inputs.Count(); ++i) {
            if (inputs.Port(i).id == peer.ThroughId()) return i;
        }
        return int32_t{-1};
    };
    ASSERT_GE(indexOfThrough(), 0);
    inputs.OpenDevice(indexOfThrough());
    const std::vector<uint32_t> editorPorts = peer.PortsOfClients(kEditorClientName);
    ASSERT_EQ(editorPorts.size(), 1u);
    ASSERT_TRUE(peer.ConnectTo(editorPorts[0]));
    peer.SendShort({0x90, 61, 70}, /*toSubscribers=*/true);
    ASSERT_TRUE(recorder.WaitForMessage({0x90, 61, 70}));

    // The visitor's coming and going is announced, and each announcement relists.
    PortChanges changes(*driver);
    std::optional<AlsaPeer> visitor(std::in_place);
    EXPECT_TRUE(changes.WaitForOneAfter(0));
    inputs.Relist();
    ports.MidiOutput().Relist();
    const int seen = changes.Count();
    visitor.reset();
    EXPECT_TRUE(changes.WaitForOneAfter(seen));
    inputs.Relist();
    ports.MidiOutput().Relist();

    EXPECT_EQ(peer.PortsOfClients(kEditorClientName), editorPorts);
    EXPECT_TRUE(inputs.IsOpen(indexOfThrough()));
    peer.SendShort({0x90, 62, 71}, /*toSubscribers=*/true);
    EXPECT_TRUE(recorder.WaitForMessage({0x90, 62, 71}));
}

// However the sender splits a message into events, the handler gets it in pieces of the
// buffer's size: a dump-sized message whole, a long one as 2048 bytes and the rest.
TEST_F(AlsaMidiDriverTest, SysExReachesTheHandlerInBufferPiecesHoweverItWasSplit) {
    OpenInputFromThrough();
    const Bytes m6 = SysExMessage(6), m47 = SysExMessage(47), m3000 = SysExMessage(3000);
    const std::vector<Bytes> expected = {m6, m47, Bytes(m3000.begin(), m3000.begin() + 2048),
                                         Bytes(m3000.begin() + 2048, m3000.end())};
    for (const std::size_t eventBytes : {std::size_t{3000}, std::size_t{500}, std::size_t{16}}) {
        SCOPED_TRACE(eventBytes);
        Recorder fresh;
        std::unique_ptr<MidiInputPort> port;
        ASSERT_EQ(driver->OpenInput(peer.ThroughId(), fresh, port), kMidiOk);
        for (const Bytes* m : {&m6, &m47, &m3000}) peer.SendSysEx(*m, eventBytes);
        EXPECT_EQ(fresh.WaitFor(expected.size()), expected);
        EXPECT_EQ(port->Close(), kMidiOk);
    }
}

// Notes and other short messages reach the handler whole; the notes it forwards from the
// delivering thread reach the synthesizer's port.
TEST_F(AlsaMidiDriverTest, ShortMessagesReachTheHandlerAndTheThruReachesTheSynthesizer) {
    std::unique_ptr<MidiOutputPort> synth;
    ASSERT_EQ(driver->OpenOutput(peer.SynthId(), synth), kMidiOk);
    recorder.thru.store(synth.get());
    OpenInputFromThrough();
    const std::vector<Bytes> played = {{0x90, 0x3C, 0x64},
                                       {0xB0, 0x07, 0x7F},
                                       {0x80, 0x3C, 0x00},
                                       {0x9F, 0x24, 0x01},
                                       {0xC3, 0x05, 0x00}};
    for (const Bytes& m : played) peer.SendShort(m);
    EXPECT_EQ(recorder.WaitFor(played.size()), played);
    EXPECT_EQ(peer.ReceiveAtSynth(3, kTimeout),
              (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}, {0x9F, 0x24, 0x01}}));
    recorder.thru.store(nullptr);
    EXPECT_EQ(synth->Close(), kMidiOk);
}

// One F0 and then tens of megabytes of data: the handler gets it piece by piece while it
// comes, the process's memory does not grow with it, and the next message is delivered.
TEST_F(AlsaMidiDriverTest, AnUnterminatedSysExKeepsMemoryBoundedAndTheNextMessageArrives) {
    OpenInputFromThrough();
    recorder.KeepNoMessages();
    constexpr std::size_t kTotal = 32u << 20;
    constexpr std::size_t kEvent = 1000;
    constexpr std::size_t kBurst = 4 * kEvent;  // what the editor's client holds in the kernel
    Bytes burst(kBurst, 0x11);
    burst[0] = 0xF0;
    const std::size_t before = ResidentBytes();
    std::size_t sent = 0;
    for (; sent < kTotal; sent += kBurst) {
        peer.SendSysEx(burst, kEvent);
        burst[0] = 0x11;
        // Paced by what arrived, so that the bytes reach the editor instead of being dropped
        // on the way; a piece may stay held.
        if (!recorder.WaitForSysExBytes(sent + kBurst - kSysExPieceBytes, kTimeout)) {
            ADD_FAILURE() << "the flood stalled after " << sent << " bytes";
            break;
        }
    }
    const std::size_t after = ResidentBytes();
    const Bytes next = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    peer.SendSysEx(next, kEvent);
    EXPECT_TRUE(recorder.WaitForMessage(next));
    EXPECT_GT(recorder.SysExBytes(), kTotal / 2) << "most of it reached the handler";
    EXPECT_EQ(recorder.LongestPiece(), kSysExPieceBytes);
    EXPECT_LT(after, before + (4u << 20)) << "resident " << before << " bytes before, " << after
                                          << " after " << sent << " bytes of SysEx";
    std::printf("resident memory: %zu KiB before, %zu KiB after %zu MiB of SysEx\n", before >> 10,
                after >> 10, sent >> 20);
}

// The handler stops taking pieces while the source goes on: what the input ring cannot hold is
// dropped and counted, and the port goes on receiving once the handler is back.
TEST_F(AlsaMidiDriverTest, WhatTheHandlerIsTooSlowForIsDroppedAndCounted) {
    OpenInputFromThrough();
    recorder.KeepNoMessages();
    {
        std::unique_lock closed(recorder.gate);
        recorder.blocked.store(true);
        Bytes burst(4000, 0x22);
        burst[0] = 0xF0;
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (driver->DroppedInput() == 0 && std::chrono::steady_clock::now() < end) {
            peer.SendSysEx(burst, 1000);
            burst[0] = 0x22;
            std::this_thread::sleep_for(100us);
        }
        recorder.blocked.store(false);
    }
    EXPECT_GT(driver->DroppedInput(), 0u);
    const Bytes next = {0xF0, 0x01, 0xF7};
    peer.SendSysEx(next, 1000);
    EXPECT_TRUE(recorder.WaitForMessage(next));
}

// Closing delivers the part of a SysEx message received so far, then nothing more arrives;
// the port opens again.
TEST_F(AlsaMidiDriverTest, CloseDeliversThePartReceivedThenNothingMore) {
    OpenInputFromThrough();
    Bytes part = SysExMessage(101);
    part.pop_back();
    peer.SendSysEx(part, 1000);
    // A clock tick is delivered at once, behind the part.
    peer.SendShort({0xF8});
    ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
    EXPECT_EQ(input->Close(), kMidiOk);
    EXPECT_EQ(recorder.WaitFor(2), (std::vector<Bytes>{{0xF8, 0, 0}, Bytes(part)}));
    EXPECT_EQ(input->Close(), kMidiInvalidHandle);
    peer.SendShort({0x90, 0x40, 0x40});
    EXPECT_EQ(driver->OpenInput(peer.ThroughId(), recorder, input), kMidiOk);
    peer.SendShort({0x90, 0x41, 0x40});
    EXPECT_TRUE(recorder.WaitForMessage({0x90, 0x41, 0x40}));
    EXPECT_EQ(recorder.WaitFor(3).size(), 3u) << "the note sent while closed never arrived";
}

TEST_F(AlsaMidiDriverTest, APortThatIsGoneIsABadDeviceId) {
    std::unique_ptr<MidiInputPort> port;
    EXPECT_EQ(driver->OpenInput(0x7F0000, recorder, port), kMidiBadDeviceId);
    EXPECT_EQ(port, nullptr);
}

}  // namespace
}  // namespace tavrix::midi
