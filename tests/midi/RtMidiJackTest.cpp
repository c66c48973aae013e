/*
 * Runs the port layer against a real JACK server, with a second JACK client as the device at the
 * other end, and skips where no server answers. Each test opens a port by the peer's name and
 * waits until the connection carries data before it sends anything that counts. Input reaches the
 * test through handlers that store it under a mutex and wake the waiting test; output is read back
 * from the peer. The lists reflect the ports present when they were built, so a client added later
 * needs new lists.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JackPeer.h"
#include "midi/MidiError.h"
#include "midi/MidiPorts.h"
#include "midi/MidiServicesFactory.h"
#include "midi/SystemMidiServices.h"

namespace tavrix::midi {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

constexpr auto kTimeout = 5s;

// Builds F0, filler and F7. The filler is i % 0x7F, which stays within 0 to 0x7E, so no data byte
// can be taken for a status byte; size 6 gives F0 01 02 03 04 F7. The size must be at least 2 to
// hold both ends.
Bytes SysExMessage(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i % 0x7F);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

int32_t IndexOf(const TMidiDevices& list, const std::string& name) {
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list.Name(i) == name) return i;
    }
    return -1;
}

// The JACK back-end under the port layer, and a peer client whose ports the layer lists.
class RtMidiJackTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!JackServerAnswers()) {
            GTEST_SKIP() << "no JACK server answers (JACK_DEFAULT_SERVER="
                         << (std::getenv("JACK_DEFAULT_SERVER") ? std::getenv("JACK_DEFAULT_SERVER")
                                                                : "")
                         << "); the jack_server fixture starts one when jackd is installed";
        }
        // The peer comes before the lists, which would otherwise not contain its ports.
        peer = std::make_unique<JackPeer>("TavrixPeer", "Tavrix-Q7 out", "Tavrix-Q7 in");
        ASSERT_TRUE(peer->Ok());
        services = CreateMidiServices(MidiBackend::Jack);
        BuildLists();
    }

    // New lists over the ports as they are now, with recorders on the input handlers.
    void BuildLists() {
        ports = std::make_unique<MidiPorts>(*services);
        TMidiInput& input = ports->MidiInput();
        input.OnMidiData = [this](int32_t, uint8_t s, uint8_t d1, uint8_t d2) {
            // Line checks are counted apart and never recorded, so the number of probes sent does
            // not disturb the messages a test compares.
            if (s == JackPeer::kLineCheck) {
                std::lock_guard lock(mutex);
                ++lineChecks;
                arrived.notify_all();
                return;
            }
            Record(Bytes{s, d1, d2});
        };
        input.OnSysExData = [this](int32_t, std::span<const uint8_t> stream) {
            // The span only views the caller's bytes, so they are copied to outlast the handler
            // call.
            Record(Bytes(stream.begin(), stream.end()));
        };
    }

    void TearDown() override {
        // The ports go first because they were built on the services. Their handlers also use the
        // mutex, condition variable and vector declared after them, which the fixture's own
        // destruction would destroy before the ports. After a skip the pointers are null and the
        // resets do nothing.
        ports.reset();
        services.reset();
        peer.reset();
    }

    void Record(Bytes bytes) {
        std::lock_guard lock(mutex);
        received.push_back(std::move(bytes));
        arrived.notify_all();
    }

    // Returns a copy of everything recorded since the test began, not just the newest messages. On
    // a timeout the copy is shorter than asked for, so the caller's comparison fails instead of
    // the test hanging.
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
            // Waiting releases the mutex, so the handler can count the line check; after 20 ms
            // without one the loop sends another.
            if (arrived.wait_for(lock, 20ms, [&] { return lineChecks > 0; })) return true;
        }
        return false;
    }

    // The same probing in the other direction: the layer sends and the peer is asked whether a
    // line check came. The output must already be open.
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
        // EXPECT rather than ASSERT, since googletest's ASSERT macros return without a value and
        // this function returns the index.
        EXPECT_GE(index, 0);
        ports->MidiOutput().OpenDevice(index);
        EXPECT_TRUE(OutputCarries(index));
        return index;
    }

    std::unique_ptr<JackPeer> peer;
    std::unique_ptr<MidiServices> services;
    std::unique_ptr<MidiPorts> ports;
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Bytes> received;
    int lineChecks = 0;
};

// The input list holds the ports the editor reads from (the peer's output port only), the
// output list those it writes to; each shows the peer's client name.
TEST_F(RtMidiJackTest, ListsThePeersPortsByItsClientsNameAndNotItsOwn) {
    const TMidiDevices* lists[] = {&ports->MidiInput(), &ports->MidiOutput()};
    for (const TMidiDevices* list : lists) {
        std::vector<std::string> peers;
        for (int32_t i = 0; i < list->Count(); ++i) {
            // Matching the prefix also catches a further port of the peer listed under a longer
            // name, which would make the comparison with a single name fail.
            if (list->Name(i).starts_with("TavrixPeer")) peers.push_back(list->Name(i));
        }
        EXPECT_EQ(peers, std::vector<std::string>{"TavrixPeer"});
    }
    // With an output open, the back-end has a JACK port of its own that the new list must leave
    // out.
    OpenOutputToPeer();
    TMidiOutput relisted(*services, ports->LastProbeResult());
    for (int32_t i = 0; i < relisted.Count(); ++i) {
        EXPECT_EQ(relisted.Name(i).find("Tavrix-Q7 Editor"), std::string::npos);
    }
}

TEST_F(RtMidiJackTest, ALongNameIsCutTo31Characters) {
    JackPeer longNamed("A client name of well over thirty-one characters", "out", "in");
    // The fixture's lists were built before this client existed, so the test makes its own.
    TMidiInput input(*services);
    EXPECT_GE(IndexOf(input, "A client name of well over thir"), 0);
}

TEST_F(RtMidiJackTest, ShortMessagesPassBothWays) {
    OpenInputFromPeer();
    peer->Send({0x90, 0x3C, 0x64});
    EXPECT_EQ(WaitForReceived(1), (std::vector<Bytes>{{0x90, 0x3C, 0x64}}));

    const int32_t out = OpenOutputToPeer();
    ports->MidiOutput().SendShortMessage(out, 0x80, 0x3C, 0x00);
    EXPECT_EQ(peer->Receive(1, kTimeout), (std::vector<Bytes>{{0x80, 0x3C, 0x00}}));
}

TEST_F(RtMidiJackTest, SysExOf6And47And3000BytesReachesTheLayerInBufferPieces) {
    OpenInputFromPeer();
    const Bytes m6 = SysExMessage(6), m47 = SysExMessage(47), m3000 = SysExMessage(3000);
    peer->Send(m6);
    peer->Send(m47);
    peer->Send(m3000);
    // Three messages arrive as four pieces: 6, 47, 2048 and 3000 - 2048 = 952 bytes. Only the last
    // piece of the long message ends in F7, so a handler cannot take each call for a whole
    // message.
    const auto got = WaitForReceived(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], m6);
    EXPECT_EQ(got[1], m47);
    EXPECT_EQ(got[2], Bytes(m3000.begin(), m3000.begin() + 2048));
    EXPECT_EQ(got[3], Bytes(m3000.begin() + 2048, m3000.end()));
}

TEST_F(RtMidiJackTest, SysExOf6And47And3000BytesReachesThePeerWhole) {
    const int32_t out = OpenOutputToPeer();
    const Bytes m6 = SysExMessage(6), m47 = SysExMessage(47), m3000 = SysExMessage(3000);
    for (const Bytes* m : {&m6, &m47, &m3000}) ports->MidiOutput().SendSysExStream(out, *m);
    // Unlike on the input side, the 3000 bytes must arrive as one message, so three are awaited
    // and not four.
    EXPECT_EQ(peer->Receive(3, kTimeout), (std::vector<Bytes>{m6, m47, m3000}));
}

TEST_F(RtMidiJackTest, TheZerosAfterTheF7OfATextAreNotSent) {
    const int32_t out = OpenOutputToPeer();
    // Ten bytes go in and six come out. The zero before F7 must survive, so the cut is made at F7
    // and not at the first zero.
    ports->MidiOutput().SendSysExText(out, "F0 7E 00 06 01 F7 00 00 00 00");
    EXPECT_EQ(peer->Receive(1, kTimeout),
              (std::vector<Bytes>{{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}}));
}

TEST_F(RtMidiJackTest, AnIndexStaysBoundToItsPortWhenTheNumberingMoves) {
    JackPeer second("TavrixSecondPeer", "Second out", "Second in");
    // The second peer appeared after SetUp built the lists, so they are built again to give both
    // peers an index.
    BuildLists();
    TMidiInput& input = ports->MidiInput();
    const int32_t secondIndex = IndexOf(input, "TavrixSecondPeer");
    const int32_t firstIndex = IndexOf(input, "TavrixPeer");
    ASSERT_GE(secondIndex, 0);
    ASSERT_GE(firstIndex, 0);
    // Removing the port listed first moves RtMidi's numbers of the ports after it.
    if (firstIndex < secondIndex) {
        // The test does not rely on which peer is listed first; each branch removes the earlier
        // one. With indices 0 and 1, removing 0 makes RtMidi number the remaining port 0, yet
        // index 1 must still open it.
        peer->UnregisterOut();
        input.OpenDevice(secondIndex);
        ASSERT_TRUE(InputCarries(second));
        second.Send({0xB0, 0x07, 0x7F});
        EXPECT_EQ(WaitForReceived(1), (std::vector<Bytes>{{0xB0, 0x07, 0x7F}}));
        std::string name;
        // The index of the removed port must fail rather than slide on to the port that took over
        // its number.
        EXPECT_EQ(services->InGetDevCaps(static_cast<uint32_t>(firstIndex), name),
                  kMidiBadDeviceId);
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

TEST_F(RtMidiJackTest, PortsCloseAndOpenAgain) {
    OpenInputFromPeer();
    const int32_t index = IndexOf(ports->MidiInput(), "TavrixPeer");
    ports->MidiInput().CloseDevice(index);
    EXPECT_FALSE(ports->MidiInput().IsOpen(index));
    // Opens through the same lists as before, so the index has to remain usable after a close.
    OpenInputFromPeer();
    peer->Send({0x90, 0x40, 0x01});
    EXPECT_EQ(WaitForReceived(1), (std::vector<Bytes>{{0x90, 0x40, 0x01}}));
}

}  // namespace
}  // namespace tavrix::midi
