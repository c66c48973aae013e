// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/MidiPorts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "midi/driver/MidiError.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "tests/midi/FailingMidiDriver.h"
#include "tests/support/InputHandlerFunctions.h"

namespace tavrix::midi {
namespace {

using fakes::FailingMidiDriver;
using fakes::MidiCall;

using Bytes = std::vector<uint8_t>;

// What one output port of the virtual system was sent, message by message.
class SentMessages {
  public:
    // The returned function holds a pointer to this object, so the object must stay in place for
    // as long as the driver may call the sink.
    VirtualMidiDriver::Sink Sink() {
        return [this](std::span<const uint8_t> bytes) {
            std::lock_guard lock(mutex_);
            messages_.emplace_back(bytes.begin(), bytes.end());
        };
    }
    // Returns a copy made under the lock, so a test can compare it while the sink goes on adding
    // messages.
    std::vector<Bytes> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Bytes> messages_;
};

// One call of the short message handler. The defaulted comparison lets a test compare a whole
// recorded list at once, port index included.
struct ShortMessage {
    int32_t port;
    uint8_t status, data1, data2;
    bool operator==(const ShortMessage&) const = default;
};

// The device's ports and a synthesizer on the virtual system, the layer over them, and
// recorders on both input handlers.
class MidiPortsTest : public ::testing::Test {
  protected:
    // The order in which the ports are added fixes the indexes used throughout the tests: input 0
    // is the device, output 0 the device and output 1 the synthesizer. The layer talks to the
    // failing driver, while the tests inject and inspect through the system behind it.
    MidiPortsTest()
        : deviceIn(system.AddInputPort("Tavrix-Q7")),
          deviceOut(system.AddOutputPort("Tavrix-Q7", deviceSent.Sink())),
          synthOut(system.AddOutputPort("Microsoft GS Wavetable Synth", synthSent.Sink())),
          ports(std::make_unique<MidiPorts>(failing)) {
        handlers.onMidiData = [this](int32_t port, uint8_t s, uint8_t d1, uint8_t d2) {
            std::lock_guard lock(mutex);
            shortMessages.push_back({port, s, d1, d2});
        };
        handlers.onSysExData = [this](int32_t port, std::span<const uint8_t> stream) {
            std::lock_guard lock(mutex);
            sysExPorts.push_back(port);
            sysEx.emplace_back(stream.begin(), stream.end());
        };
    }

    // Puts the recorders on the input list at the first call and leaves them alone afterwards. A
    // test that wants the list without handlers has to call ports->MidiInput() itself.
    TMidiInput& Input() {
        TMidiInput& input = ports->MidiInput();
        if (input.OnMidiData == nullptr) handlers.InstallOn(input);
        return input;
    }

    std::vector<Bytes> SysEx() {
        // Waits before taking the mutex, not after: the handlers need the same mutex to record, so
        // waiting with it held would block the delivery being waited for.
        system.WaitUntilIdle();
        std::lock_guard lock(mutex);
        return sysEx;
    }

    std::vector<ShortMessage> ShortMessages() {
        system.WaitUntilIdle();
        std::lock_guard lock(mutex);
        return shortMessages;
    }

    // Builds a complete SysEx message of the given total size, F0 and F7 included: Message(6,
    // 0x01) is F0 01 01 01 01 F7. The size must be at least 2 to have room for both ends.
    static Bytes Message(std::size_t size, uint8_t fill = 0x11) {
        Bytes bytes(size, fill);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    }

    // Declared first because the members below are built on it: the failing driver wraps it, and
    // the port ids come from it. It is also destroyed last.
    VirtualMidiDriver system;
    FailingMidiDriver failing{system};
    // These stand before the port ids because the initializers of deviceOut and synthOut already
    // call Sink() on them.
    SentMessages deviceSent, synthSent;
    const uint32_t deviceIn, deviceOut, synthOut;
    testing::InputHandlerFunctions handlers;
    // Guards the three records below, which the handlers fill on the MIDI thread. sysExPorts has
    // no getter of its own, so a test reads it after SysEx() has waited for the system.
    std::mutex mutex;
    std::vector<ShortMessage> shortMessages;
    std::vector<int32_t> sysExPorts;
    std::vector<Bytes> sysEx;
    // After the handlers and what they record into, so that the ports close first.
    std::unique_ptr<MidiPorts> ports;
};

// The ports that stay are neither closed nor opened again: connections to them survive, and each
// moves to its place in the system's order with what it delivers. Only the ports that went are
// closed.
TEST_F(MidiPortsTest, RelistKeepsTheOpenPortsThatStayAndClosesThoseThatWent) {
    // Added before the list is first asked for, so the keyboard is input 1, behind the device.
    const uint32_t keyboard = system.AddInputPort("Keystation 49");
    TMidiInput& input = Input();
    TMidiOutput& output = ports->MidiOutput();
    input.OpenDevice(0);
    input.OpenDevice(1);
    output.OpenDevice(0);
    output.OpenDevice(1);
    ASSERT_EQ(failing.Opened(), 4);

    // Removing the first port on each side moves the survivors from index 1 to index 0, which is
    // what the checks below depend on.
    system.RemoveInputPort(deviceIn);
    system.RemoveOutputPort(deviceOut);
    system.AddInputPort("MIDI Monitor");
    input.Relist();
    output.Relist();

    EXPECT_EQ(failing.Opened(), 4);
    // One input and one output, both the device's. The unchanged count of opens shows that the two
    // survivors were not closed and reopened to renumber them.
    EXPECT_EQ(failing.Closed(), 2);
    EXPECT_FALSE(system.IsInputOpen(deviceIn));
    EXPECT_EQ(input.Count(), 2);
    EXPECT_EQ(input.Name(0), "Keystation 49");
    EXPECT_TRUE(input.IsOpen(0));
    EXPECT_EQ(input.Name(1), "MIDI Monitor");
    EXPECT_FALSE(input.IsOpen(1));
    EXPECT_EQ(output.Count(), 1);
    EXPECT_TRUE(output.IsOpen(0));

    // The keyboard was opened as port 1 but has to report as port 0 now: a delivery carries the
    // current index, not the one at opening time.
    system.InjectShortMessage(keyboard, 0x90, 60, 100);
    EXPECT_EQ(ShortMessages(), (std::vector<ShortMessage>{{0, 0x90, 60, 100}}));
    // Index 0 was the device before the relist and is the synthesizer now. Its port is still open,
    // so this send must not add a fifth open.
    output.SendShortMessage(0, 0x90, 60, 100);
    EXPECT_EQ(synthSent.Messages(), (std::vector<Bytes>{{0x90, 60, 100}}));
    EXPECT_EQ(failing.Opened(), 4);
}

TEST_F(MidiPortsTest, ListsThePortsWithTheirNamesAndGivesTheSameListsAgain) {
    TMidiOutput& output = ports->MidiOutput();
    ASSERT_EQ(output.Count(), 2);
    EXPECT_EQ(output.Name(0), "Tavrix-Q7");
    EXPECT_EQ(output.Name(1), "Microsoft GS Wavetable Synth");
    EXPECT_FALSE(output.IsOpen(0));
    // Asking whether an index past the end is open gives false, whereas OpenDevice and Name raise
    // an error for such an index.
    EXPECT_FALSE(output.IsOpen(2));
    // The same object comes back, so references that a test or a handler keeps go on working.
    EXPECT_EQ(&output, &ports->MidiOutput());
    EXPECT_EQ(Input().Count(), 1);
    EXPECT_EQ(&Input(), &ports->MidiInput());
}

TEST_F(MidiPortsTest, APortAddedLaterIsNotInTheLists) {
    EXPECT_EQ(Input().Count(), 1);
    system.AddInputPort("Late");
    // The list is a snapshot from the first call. A new port shows up after Relist, not by asking
    // for the list again.
    EXPECT_EQ(ports->MidiInput().Count(), 1);
}

TEST_F(MidiPortsTest, AFailedEnumerationKeepsNoListAndIsTriedAgain) {
    failing.FailCall(MidiCall::ListInputs, kMidiNoMemory);
    EXPECT_THROW(
        {
            try {
                ports->MidiInput();
            } catch (const MidiError& e) {
                EXPECT_STREQ(e.what(), "There is not enough memory for this task.");
                // Thrown again so that the surrounding EXPECT_THROW sees it too; the inner catch
                // is there just to check the text.
                throw;
            }
        },
        MidiError);
    failing.ClearFailures();
    // Had the failed attempt left an empty list behind, this would give 0.
    EXPECT_EQ(ports->MidiInput().Count(), 1);
}

TEST_F(MidiPortsTest, ShortMessagesReachTheHandlerInOrder) {
    Input().OpenDevice(0);
    system.InjectShortMessage(deviceIn, 0x90, 0x3C, 0x64);
    system.InjectShortMessage(deviceIn, 0x80, 0x3C, 0x00);
    EXPECT_EQ(ShortMessages(),
              (std::vector<ShortMessage>{{0, 0x90, 0x3C, 0x64}, {0, 0x80, 0x3C, 0x00}}));
}

// Any length arrives, in pieces of 2048 bytes and the rest, also a message as long as the
// input ring or longer: it streams through the ring.
TEST_F(MidiPortsTest, ALongSysExMessageArrivesInPiecesOfTheBufferSize) {
    Input().OpenDevice(0);
    for (const std::size_t size :
         {std::size_t{3000}, std::size_t{4096}, std::size_t{1} << 20, (std::size_t{1} << 21) + 5}) {
        SCOPED_TRACE(size);
        Bytes message = Message(size);
        // The values run from 0 to 0x7E, so none is a status byte. The pattern repeats every 127
        // bytes, and 2048 leaves a remainder of 16, so neighbouring pieces start at different
        // values and a lost or swapped piece is noticed.
        for (std::size_t i = 1; i + 1 < size; ++i) message[i] = static_cast<uint8_t>(i % 0x7F);
        system.InjectSysEx(deviceIn, message);
        const auto received = SysEx();
        {
            std::lock_guard lock(mutex);
            // Each size is counted on its own, so the pieces of the one before must go.
            sysEx.clear();
        }
        // Rounds up: 3000 bytes make 2 pieces, 4096 also 2, 2^20 make 512, and 2^21 + 5 make 1025,
        // the last of them 5 bytes long.
        ASSERT_EQ(received.size(), (size + 2047) / 2048);
        for (std::size_t i = 0; i < received.size(); ++i) {
            const auto from = message.begin() + static_cast<std::ptrdiff_t>(i * 2048);
            const auto to =
                message.begin() + static_cast<std::ptrdiff_t>(std::min(size, (i + 1) * 2048));
            ASSERT_EQ(received[i], Bytes(from, to)) << "piece " << i;
        }
    }
    EXPECT_EQ(system.DroppedInput(), 0u);
}

// An F0 followed by data without end is delivered piece by piece as it comes: no layer waits
// for the F7, so none holds more than a piece.
TEST_F(MidiPortsTest, AnUnterminatedSysExMessageArrivesPieceByPiece) {
    Input().OpenDevice(0);
    Bytes start(5000, 0x22);
    start[0] = 0xF0;
    system.InjectSysEx(deviceIn, start);
    const auto received = SysEx();
    // Of the 5000 bytes two full pieces have arrived. The other 904 wait in the buffer, since
    // neither a full buffer nor an F7 has released them.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].size(), 2048u);
    EXPECT_EQ(received[1].size(), 2048u);
    // Continues the same message without a new F0: 904 + 3000 = 3904 bytes fill one more piece and
    // leave 1856, which come when the port closes.
    system.InjectSysEx(deviceIn, Bytes(3000, 0x33));
    EXPECT_EQ(SysEx().size(), 3u);
    Input().CloseDevice(0);
    const auto all = SysEx();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].size(), 5000u + 3000u - 3 * 2048u) << "the rest, when the port closes";
}

// Both messages would fit into one buffer of 2048 bytes, so this shows that an F7 ends a delivery
// even when the buffer is nearly empty.
TEST_F(MidiPortsTest, ConsecutiveSysExMessagesArriveOneCallEach) {
    Input().OpenDevice(0);
    system.InjectSysEx(deviceIn, Message(6, 0x01));
    system.InjectSysEx(deviceIn, Message(6, 0x02));
    EXPECT_EQ(SysEx(), (std::vector<Bytes>{Message(6, 0x01), Message(6, 0x02)}));
    EXPECT_EQ(sysExPorts, (std::vector<int32_t>{0, 0}));
}

TEST_F(MidiPortsTest, MessagesToAClosedPortAreDropped) {
    // Creates the list and installs the handlers without opening anything, so a message that got
    // through would be recorded. The first is sent before any opening, the second after a close.
    Input();
    system.InjectShortMessage(deviceIn, 0x90, 1, 2);
    Input().OpenDevice(0);
    Input().CloseDevice(0);
    system.InjectSysEx(deviceIn, Message(6));
    EXPECT_TRUE(ShortMessages().empty());
    EXPECT_TRUE(SysEx().empty());
}

TEST_F(MidiPortsTest, AnInvalidSysExMessageDoesNotStopTheNextOnes) {
    Input().OpenDevice(0);
    // The beginning of a message that never ends. The check below expects neither these bytes
    // alone nor in front of the good message.
    system.InjectSysEx(deviceIn, Bytes{0xF0, 0x01, 0x02});
    system.InjectInvalidSysEx(deviceIn);
    system.InjectSysEx(deviceIn, Message(6));
    EXPECT_EQ(SysEx(), std::vector<Bytes>{Message(6)});
}

TEST_F(MidiPortsTest, ClosingWithPartOfAMessageInTheBufferClosesAndReopens) {
    Input().OpenDevice(0);
    system.InjectSysEx(deviceIn, Bytes{0xF0, 0x01, 0x02});
    // Makes sure that the three bytes have reached the port's buffer before it closes; otherwise
    // the close might find nothing to hand back.
    system.WaitUntilIdle();
    ASSERT_NO_THROW(Input().CloseDevice(0));
    EXPECT_FALSE(Input().IsOpen(0));
    EXPECT_FALSE(system.IsInputOpen(deviceIn));
    // The reset handed the part back; it was delivered as it stood.
    EXPECT_EQ(SysEx(), (std::vector<Bytes>{{0xF0, 0x01, 0x02}}));

    Input().OpenDevice(0);
    system.InjectSysEx(deviceIn, Message(6));
    // Looks at the last entry because the part from the first opening is still in the record. A
    // full match shows that nothing of that part leaked into the new message.
    EXPECT_EQ(SysEx().back(), Message(6));
}

TEST_F(MidiPortsTest, AThrowingHandlerDoesNotStopThePort) {
    Input().OpenDevice(0);
    int calls = 0;
    // Replaces the recorder after it was installed, so the test relies on the installed handler
    // calling whatever function is set at that moment. The count is read only once the system is
    // idle.
    handlers.onSysExData = [&calls](int32_t, std::span<const uint8_t>) {
        ++calls;
        throw std::runtime_error("handler failed");
    };
    system.InjectSysEx(deviceIn, Message(6));
    system.InjectSysEx(deviceIn, Message(6));
    system.WaitUntilIdle();
    EXPECT_EQ(calls, 2);
}

// A port opened while the list has no handlers drops what it receives, the part of a SysEx
// message its close hands back too, and delivers once the handlers are there.
TEST_F(MidiPortsTest, APortWithoutHandlersDropsWhatItReceives) {
    // Taken directly, not through Input(), which would install the handlers at once.
    TMidiInput& bare = ports->MidiInput();
    bare.OpenDevice(0);
    system.InjectShortMessage(deviceIn, 0x90, 1, 2);
    system.InjectSysEx(deviceIn, Message(6));
    system.InjectSysEx(deviceIn, Bytes{0xF0, 0x01, 0x02});
    system.WaitUntilIdle();
    bare.CloseDevice(0);

    // The handlers are installed here. What came earlier is not delivered late: the checks below
    // expect just the two messages that follow.
    Input().OpenDevice(0);
    system.InjectShortMessage(deviceIn, 0x80, 3, 4);
    system.InjectSysEx(deviceIn, Message(6, 0x05));
    EXPECT_EQ(ShortMessages(), (std::vector<ShortMessage>{{0, 0x80, 3, 4}}));
    EXPECT_EQ(SysEx(), std::vector<Bytes>{Message(6, 0x05)});
}

TEST_F(MidiPortsTest, OpenAndCloseRules) {
    Input().OpenDevice(0);
    EXPECT_NO_THROW(Input().OpenDevice(0));
    EXPECT_TRUE(Input().IsOpen(0));
    Input().CloseDevice(0);
    // Closing a closed input is allowed, while closing a closed output below raises an error.
    EXPECT_NO_THROW(Input().CloseDevice(0));

    TMidiOutput& output = ports->MidiOutput();
    output.OpenDevice(1);
    output.OpenDevice(1);
    // One close undoes both opens: opening an open port does nothing, and openings are not
    // counted.
    output.CloseDevice(1);
    EXPECT_FALSE(system.IsOutputOpen(synthOut));
    try {
        output.CloseDevice(1);
        ADD_FAILURE() << "closing a closed output port raised nothing";
    } catch (const MidiError& e) {
        EXPECT_STREQ(e.what(), "The specified device handle is invalid.");
    }
    EXPECT_EQ(output.LastResult(), kMidiInvalidHandle);
}

// An index just outside or far outside a list, with the exact error text, which names the list's
// class and the index asked for.
struct IndexCase {
    bool input;
    int32_t index;
    const char* text;
};

TEST_F(MidiPortsTest, AnIndexOutsideAListRaisesTheIndexError) {
    const IndexCase cases[] = {
        {true, -1, "TMidiInput: 请检查USB设备是否正常连接! (-1)"},
        {true, 1, "TMidiInput: 请检查USB设备是否正常连接! (1)"},
        {false, 7, "TMidiOutput: 请检查USB设备是否正常连接! (7)"},
    };
    for (const IndexCase& c : cases) {
        // The cast gives both branches the common base type, so one loop can test the two lists.
        TMidiDevices& list = c.input ? static_cast<TMidiDevices&>(Input()) : ports->MidiOutput();
        try {
            list.OpenDevice(c.index);
            ADD_FAILURE() << c.text;
        } catch (const MidiError& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
        EXPECT_THROW(list.Name(c.index), MidiError);
    }
}

TEST_F(MidiPortsTest, AFailedCallRaisesTheSystemsTextAndKeepsTheStateOfTheLastStep) {
    failing.FailCall(MidiCall::OpenInput, kMidiAllocated);
    try {
        Input().OpenDevice(0);
        ADD_FAILURE() << "no error";
    } catch (const MidiError& e) {
        EXPECT_STREQ(e.what(), "The specified device is already in use.");
    }
    EXPECT_EQ(Input().LastResult(), kMidiAllocated);
    // The refused open must not leave the port marked as open, while the refused close further
    // down must not mark it closed. In both cases the flag follows what the system really did.
    EXPECT_FALSE(Input().IsOpen(0));

    failing.ClearFailures();
    Input().OpenDevice(0);
    failing.FailCall(MidiCall::CloseInput, kMidiError);
    EXPECT_THROW(Input().CloseDevice(0), MidiError);
    EXPECT_TRUE(Input().IsOpen(0)) << "a refused close leaves the port open";
    failing.ClearFailures();
    // The port is still usable after the refused close, and a second attempt releases it in the
    // system too.
    Input().CloseDevice(0);
    EXPECT_FALSE(system.IsInputOpen(deviceIn));
}

TEST_F(MidiPortsTest, ACodeWithoutTextRaisesNothingButStaysInLastResult) {
    constexpr MidiResult kCodeWithoutText = 1234;
    failing.FailCall(MidiCall::OpenOutput, kCodeWithoutText);
    // Whether a failure raises an error depends on there being a text for its code. A caller who
    // gets no exception therefore still has to look at LastResult or IsOpen.
    EXPECT_NO_THROW(ports->MidiOutput().OpenDevice(0));
    EXPECT_EQ(ports->MidiOutput().LastResult(), kCodeWithoutText);
    EXPECT_FALSE(ports->MidiOutput().IsOpen(0));
}

TEST_F(MidiPortsTest, SendShortMessageOpensTheClosedPortAndSendsTheThreeBytes) {
    ports->MidiOutput().SendShortMessage(1, 0x90, 0x3C, 0x64);
    EXPECT_TRUE(ports->MidiOutput().IsOpen(1));
    EXPECT_EQ(synthSent.Messages(), (std::vector<Bytes>{{0x90, 0x3C, 0x64}}));
    ports->MidiOutput().SendShortMessage(1, 0xC0, 0x05, 0x00);
    // A program change has one data byte, so the third argument is left out and two bytes go out.
    EXPECT_EQ(synthSent.Messages().back(), (Bytes{0xC0, 0x05}));
}

// A send to an index past the list, or one the system refuses, sends nothing and leaves the
// refusal's code in LastResult (sends raise nothing: they are noexcept).
TEST_F(MidiPortsTest, AFailedSendSendsNothingAndKeepsItsCode) {
    TMidiOutput& output = ports->MidiOutput();
    output.SendShortMessage(9, 0x90, 1, 2);
    // An index of 9 must not fall back to one of the two listed ports and open it.
    EXPECT_FALSE(output.IsOpen(0));
    EXPECT_FALSE(output.IsOpen(1));
    failing.FailCall(MidiCall::SendShort, kMidiNotReady);
    output.SendShortMessage(0, 0x90, 1, 2);
    EXPECT_EQ(output.LastResult(), kMidiNotReady);
    EXPECT_TRUE(output.IsOpen(0)) << "the port opened on demand stays open";
    EXPECT_TRUE(deviceSent.Messages().empty());
    EXPECT_TRUE(synthSent.Messages().empty());
}

TEST_F(MidiPortsTest, ProbeResultTwoStopsBothSends) {
    TMidiOutput& output = ports->MidiOutput();
    output.OpenDevice(0);
    ports->SetLastProbeResult(ProbeResult::PortGone);
    output.SendShortMessage(1, 0x90, 0x3C, 0x64);
    output.SendSysExText(0, "F0 7E 00 06 01 F7 00 00 00 00");
    // The block comes before the opening on demand, so the closed port stays closed. Port 0 was
    // opened beforehand because SysEx text needs an open port; its silence is therefore due to the
    // probe result alone.
    EXPECT_FALSE(output.IsOpen(1));
    EXPECT_TRUE(synthSent.Messages().empty());
    EXPECT_TRUE(deviceSent.Messages().empty());

    ports->SetLastProbeResult(ProbeResult::PortPresent);
    output.SendSysExText(0, "F0 7E 00 06 01 F7 00 00 00 00");
    // Exactly one message: the text refused earlier was dropped, not held back for later.
    EXPECT_EQ(deviceSent.Messages().size(), 1u);
}

TEST_F(MidiPortsTest, SendSysExTextSendsTheCompleteMessageOnAnOpenPortOnly) {
    TMidiOutput& output = ports->MidiOutput();
    output.SendSysExText(0, "F0 7E 00 06 01 F7 00 00 00 00");
    // Unlike SendShortMessage, this send does not open a closed port.
    EXPECT_FALSE(output.IsOpen(0));
    EXPECT_TRUE(deviceSent.Messages().empty());

    output.OpenDevice(0);
    output.SendSysExText(0, "F0");
    output.SendSysExText(0, "");
    EXPECT_TRUE(deviceSent.Messages().empty());
    output.SendSysExText(0, "F0 7E 00 06 01 F7 00 00 00 00");
    // The message ends at its F7, so the four zero bytes after it are not sent: ten bytes of text
    // become six.
    EXPECT_EQ(deviceSent.Messages(), (std::vector<Bytes>{{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}}));
}

TEST_F(MidiPortsTest, DestroyingTheLayerClosesThePortsStillOpen) {
    Input().OpenDevice(0);
    ports->MidiOutput().OpenDevice(0);
    // The driver outlives the layer here, so it can still be asked about its ports.
    ports.reset();
    EXPECT_FALSE(system.IsInputOpen(deviceIn));
    EXPECT_FALSE(system.IsOutputOpen(deviceOut));
}

// The presence probe: a listed port stays bound to its port; once that port is gone it is
// reported gone, also when another port now stands first.
TEST_F(MidiPortsTest, TheProbeFollowsTheListedPortByItsIdentity) {
    EXPECT_EQ(ports->ProbeInputPort(0), kMidiOk) << "before the list: port 0 exists";
    Input();
    const uint32_t other = system.AddInputPort("Other");
    // The new port must not disturb the probe of the listed one.
    EXPECT_EQ(ports->ProbeInputPort(0), kMidiOk);
    system.RemoveInputPort(deviceIn);
    // The system still has a port at position 0, the new one. A probe by position would say it is
    // fine, but the listed port is the one that was removed.
    EXPECT_EQ(ports->ProbeInputPort(0), kMidiBadDeviceId);
    EXPECT_EQ(ports->ProbeInputPort(-1), kMidiBadDeviceId);
    std::vector<MidiPortInfo> now;
    ASSERT_EQ(system.ListInputs(now), kMidiOk);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].id, other);
}

// The monitor's thru: the handler sends every note on the MIDI thread (opening the port on
// demand) while the window's thread opens and closes that port. Run under ThreadSanitizer.
TEST_F(MidiPortsTest, ThruOnTheMidiThreadWhileTheWindowOpensAndClosesThePort) {
    TMidiOutput& output = ports->MidiOutput();
    handlers.onMidiData = [&output](int32_t, uint8_t s, uint8_t d1, uint8_t d2) {
        output.SendShortMessage(1, s, d1, d2);
    };
    Input().OpenDevice(0);
    for (int i = 0; i < 200; ++i) {
        system.InjectShortMessage(deviceIn, 0x90, static_cast<uint8_t>(i & 0x7F), 0x40);
        // Of every three rounds one opens the port, one closes it and one leaves it alone, so
        // notes meet it both open and closed, and some have to open it themselves.
        if (i % 3 == 0) {
            output.OpenDevice(1);
        } else if (i % 3 == 1) {
            try {
                output.CloseDevice(1);
            } catch (const MidiError&) {
                // Closed already by the race with nobody having opened it since.
            }
        }
    }
    system.WaitUntilIdle();
    // A late note may have opened the port again after the last close. If both threads had opened
    // it at once and one handle had been lost, this close would leave the system's port open.
    if (output.IsOpen(1)) output.CloseDevice(1);
    EXPECT_FALSE(system.IsOutputOpen(synthOut)) << "a handle was left open by the race";
    EXPECT_FALSE(synthSent.Messages().empty());
}

// Relists while the MIDI thread forwards notes (the first opens the synthesizer's port on
// demand) and ports come and go after the device's and the synthesizer's: every note reaches
// the synthesizer, and neither port is opened more than once.
TEST_F(MidiPortsTest, ThruOnTheMidiThreadWhileTheWindowRelists) {
    TMidiOutput& output = ports->MidiOutput();
    handlers.onMidiData = [&output](int32_t, uint8_t s, uint8_t d1, uint8_t d2) {
        output.SendShortMessage(1, s, d1, d2);
    };
    Input().OpenDevice(0);
    constexpr int kNotes = 200;
    for (int i = 0; i < kNotes; ++i) {
        system.InjectShortMessage(deviceIn, 0x90, static_cast<uint8_t>(i & 0x7F), 0x40);
        // The extra ports come last in the system's order, so the device keeps index 0 and the
        // synthesizer index 1 through each relist, and the handler's fixed index stays right.
        const uint32_t keyboardIn = system.AddInputPort("Keystation 49");
        const uint32_t keyboardOut = system.AddOutputPort("Keystation 49");
        Input().Relist();
        output.Relist();
        system.RemoveInputPort(keyboardIn);
        system.RemoveOutputPort(keyboardOut);
        // Each round relists twice, once with the keyboard added and once with it gone, so the
        // lists both grow and shrink while notes pass.
        Input().Relist();
        output.Relist();
    }
    system.WaitUntilIdle();
    EXPECT_EQ(synthSent.Messages().size(), std::size_t{kNotes});
    // One open for the device's input and one for the synthesizer's output, which the first note
    // caused.
    EXPECT_EQ(failing.Opened(), 2);
}

}  // namespace
}  // namespace tavrix::midi
