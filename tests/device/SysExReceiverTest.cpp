// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/SysExReceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "device/VirtualTavrixQ7.h"
#include "document/EditorDocument.h"
#include "model/ResetPara.h"
#include "tests/device/CountingDocumentView.h"
#include "tests/support/QueuedWindowThread.h"

namespace tavrix {
namespace {

using Bytes = std::vector<uint8_t>;

// Feeds messages to the receiver as a MIDI port would and checks what reaches the link state, the
// table and the window. The receiver keeps the tokens of the latest message, whatever it is. An
// acknowledgement raises its flag directly, whereas a dump is posted to the window's thread, where
// the table is written, the view is told and the flag is raised, in that order. Most tests use a
// queue that they run by hand; the last one uses real threads.
Bytes DeviceDump(const ParameterBlock& block) {
    return DeviceDumpMessage(block);
}

// Changes the three bytes behind table entry 17: Value becomes 64, Channel 9 and DataType 2, while
// the factory Value is 7.
ParameterBlock SliderPitchBendBlock() {
    ParameterBlock block = FactoryParameterBlock();
    block.bytes[16] = 0x40;
    block.bytes[17] = 0x09;
    block.bytes[18] = 0x02;
    return block;
}

// The receiver comes last among the members because it takes references to those before it. The
// table is the document's own, so tests see what the receiver wrote.
class SysExReceiverTest : public ::testing::Test {
  protected:
    SysExReceiverTest() {
        ResetParaTable(table);
        // Input port 3 leads to output 7, and other inputs have no output. The differing numbers
        // show that the port was translated and not just copied.
        receiver.SetReplyPortLookup([](int32_t port) -> std::optional<int32_t> {
            if (port == 3) return 7;
            return std::nullopt;
        });
    }

    // Runs the queue right after the handler; without that a dump would have no visible effect,
    // since its table update is only posted.
    void Receive(int32_t port, const Bytes& message) {
        receiver.HandleSysExData(port, message);
        window.RunPending();
    }

    LinkState link;
    testing::QueuedWindowThread window;
    EditorDocument document{""};
    ParaTable& table = document.Table();
    testing::CountingDocumentView documentView;
    SysExReceiver receiver{link, window, document, documentView};
};

// The cases share one receiver, so they also show that a refused message leaves nothing behind
// that alters the handling of the next.
TEST_F(SysExReceiverTest, EachMessageChangesOnlyWhatItsTestAllows) {
    enum Effect { kNothing, kDevicePort, kFwAck, kDump };
    const Bytes reply = IdentityReplyMessage(1, 5);
    const Bytes ack = DumpAcknowledgementMessage();
    const Bytes dump = DeviceDump(SliderPitchBendBlock());
    // Takes the message by value, so the original stays whole for the other cases; the same goes
    // for the next helper.
    auto cut = [](Bytes m) {
        m.pop_back();
        return m;
    };
    auto change = [](Bytes m, std::size_t at, uint8_t value) {
        m[at] = value;
        return m;
    };
    Bytes dumpOf60 = dump;
    // Lengthens the dump after its end, which leaves F7 at position 43 and the message valid.
    dumpOf60.resize(60, 0x33);
    Bytes tooLongDump = dump;
    tooLongDump.insert(tooLongDump.begin() + 20, 0x00);  // F7 no longer at 43
    struct Case {
        const char* name;
        Bytes message;
        Effect effect;
    };
    const std::vector<Case> cases = {
        {"identity reply", reply, kDevicePort},
        {"identity reply cut short", cut(reply), kNothing},
        {"identity reply, byte 6 off", change(reply, 6, 0x35), kNothing},
        {"acknowledgement", ack, kFwAck},
        {"acknowledgement cut short", cut(ack), kNothing},
        {"acknowledgement, byte 4 off", change(ack, 4, 0x08), kNothing},
        {"acknowledgement, editor's direction byte", change(ack, 2, 0x00), kNothing},
        {"device dump", dump, kDump},
        {"device dump of 60 bytes", dumpOf60, kDump},
        {"device dump cut short", cut(dump), kNothing},
        {"device dump, F7 one byte late", tooLongDump, kNothing},
        {"device dump, byte 43 not F7", change(dump, 43, 0x00), kNothing},
        {"device dump, byte 2 off", change(dump, 2, 0x00), kNothing},
        {"device dump, 0xFF among its data", change(dump, 4, 0xFF), kNothing},
        {"device dump, note-on status among its data", change(dump, 42, 0x90), kNothing},
        {"foreign SysEx",
         {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
         kNothing},
        {"a lone F0", {0xF0}, kNothing},
        {"nothing at all", {}, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetParaTable(table);
        const ParaTable before = table;
        link.FwAck = false;
        link.DumpReceived = false;
        // With this mode an identity reply may move the device port; with ExactName it would not,
        // and the first case would fail.
        link.DetectMode = DetectedBy::UsbPrefix;
        link.DevicePort = 1;
        documentView.regains = 0;

        Receive(3, c.message);

        // The port is noted for messages that are not recognised too, even for an empty one.
        EXPECT_EQ(receiver.SysExPort(), 3);
        EXPECT_EQ(link.DevicePort, c.effect == kDevicePort ? 7 : 1);
        EXPECT_EQ(link.FwAck.load(), c.effect == kFwAck);
        EXPECT_EQ(link.DumpReceived.load(), c.effect == kDump);
        EXPECT_EQ(documentView.regains, c.effect == kDump ? 1 : 0);
        if (c.effect == kDump) {
            EXPECT_EQ(table[17].Value, 64);
            EXPECT_EQ(table[17].Channel, 9);
            EXPECT_EQ(table[17].DataType, 2);
        } else {
            EXPECT_EQ(table, before);
        }
        // Tokens are replaced for refused messages as well, and places beyond a short message are
        // empty rather than left over from a longer one before it.
        const SysExTokens tokens = receiver.Tokens();
        for (std::size_t i = 0; i < kSysExTokenCount; ++i) {
            const SysExToken byte = i < c.message.size() ? SysExToken(c.message[i]) : std::nullopt;
            EXPECT_EQ(tokens[i], byte) << i;
        }
    }
}

// The flag must come last: the sync watcher takes it as success, so raising it earlier could
// announce a table that is not yet written.
TEST_F(SysExReceiverTest, DumpReachesTheTableOnlyOnTheWindowThreadThenTheFlag) {
    ParaTable seenByRegain;
    // -1 means that the view was never told, which differs from a lowered flag, 0.
    int32_t flagDuringRegain = -1;
    testing::CountingDocumentView watchingView([&] {
        seenByRegain = table;
        flagDuringRegain = link.DumpReceived;
    });
    // A second receiver on the same link, queue and document, so that the view given to it can
    // look at the state during its own call.
    SysExReceiver watched(link, window, document, watchingView);
    watched.HandleSysExData(0, DeviceDump(SliderPitchBendBlock()));

    EXPECT_EQ(table[17].Value, 7) << "written before the window ran its task";
    EXPECT_FALSE(link.DumpReceived);
    // Exactly one task is posted, so the write, the call to the view and the flag cannot be split
    // by other window work.
    ASSERT_EQ(window.RunPending(), 1);
    EXPECT_EQ(seenByRegain[17].Value, 64);
    EXPECT_EQ(flagDuringRegain, 0);
    EXPECT_TRUE(link.DumpReceived);
}

TEST_F(SysExReceiverTest, DeviceDumpWithAByteOfEightyHexOrMoreAmongItsDataChangesNothing) {
    // The first data byte, one of the slider's own and one further on.
    for (const std::size_t data : {std::size_t{0}, std::size_t{17}, std::size_t{31}}) {
        SCOPED_TRACE(data);
        ParameterBlock block = SliderPitchBendBlock();
        block.bytes[data] = 0xF8;  // a timing clock inside the message
        const ParaTable before = table;
        Receive(0, DeviceDump(block));
        EXPECT_EQ(table, before);
        EXPECT_FALSE(link.DumpReceived);
        EXPECT_EQ(documentView.regains, 0);
    }
    // A refused dump must not block the following one.
    Receive(0, DeviceDump(SliderPitchBendBlock()));
    EXPECT_EQ(table[17].Value, 64) << "the next sound dump is read";
    EXPECT_TRUE(link.DumpReceived);
}

// The poll reads the version from the kept tokens, separately from the port change that the
// handler makes itself.
TEST_F(SysExReceiverTest, IdentityReplyIsKeptForThePollAndTakenOnce) {
    link.DetectMode = DetectedBy::ExactName;
    link.DevicePort = 1;
    // Port 3 has an output in the lookup, so it is the detection mode that keeps DevicePort at 1.
    Receive(3, IdentityReplyMessage(1, 5));
    EXPECT_EQ(link.DevicePort, 1) << "found by its exact name: the reply moves nothing";

    // 1 * 100 + 5 for version 1.05.
    EXPECT_EQ(receiver.TakeIdentityReply(), 105);
    // Taking the reply empties token 1, so the message is no longer recognised as one, while the
    // version bytes stay readable.
    EXPECT_EQ(receiver.Tokens()[1], std::nullopt);
    EXPECT_EQ(receiver.Tokens()[7], 0x01);
    EXPECT_EQ(receiver.TakeIdentityReply(), std::nullopt);

    Receive(3, IdentityReplyMessage(2, 0));
    // Overwrites the tokens of the reply before it was taken, so that reply is lost to the poll.
    Receive(3, DumpAcknowledgementMessage());
    EXPECT_EQ(receiver.TakeIdentityReply(), std::nullopt) << "only the last message counts";
}

// The mode would allow a move, but the lookup has nothing for port 5, so the known port 4 is kept.
TEST_F(SysExReceiverTest, ReplyOnAPortWithoutAnOutputOfItsNameMovesNothing) {
    link.DetectMode = DetectedBy::UsbPrefix;
    link.DevicePort = 4;
    Receive(5, IdentityReplyMessage(1, 5));
    EXPECT_EQ(link.DevicePort, 4);
}

// Makes the handover of a dump fail, which brings an exception into the middle of the handler.
class ThrowingWindowThread final : public WindowThread {
  public:
    void Post(std::function<void()>) override { throw std::runtime_error("queue full"); }
};

TEST(SysExReceiver, FailureInsideTheHandlerStaysInsideAndFreesTheLock) {
    LinkState link;
    ThrowingWindowThread window;
    EditorDocument document{""};
    testing::CountingDocumentView documentView;
    SysExReceiver receiver(link, window, document, documentView);

    // An exception that left the handler would end the test here. The flag stays down because the
    // posted task is what raises it.
    receiver.HandleSysExData(0, DeviceDump(FactoryParameterBlock()));
    EXPECT_FALSE(link.DumpReceived);
    // The lock was released: the next message is handled and the accessors do not block.
    receiver.HandleSysExData(1, DumpAcknowledgementMessage());
    // An acknowledgement needs no posted task, so it works even with this window thread.
    EXPECT_TRUE(link.FwAck);
    EXPECT_EQ(receiver.SysExPort(), 1);
}

// Dumps arrive on a MIDI thread while the window's thread polls the tokens and reads the
// table; ThreadSanitizer checks that the table is touched on the window's thread only.
TEST(SysExReceiver, DumpsHandedOverToARunningWindowThread) {
    LinkState link;
    EditorDocument document{""};
    ParaTable& table = document.Table();
    ResetParaTable(table);
    testing::RunningWindowThread window;
    testing::CountingDocumentView documentView;
    SysExReceiver receiver(link, window, document, documentView);

    constexpr int kDumps = 200;
    std::thread midiThread([&] {
        for (int i = 0; i < kDumps; ++i) {
            ParameterBlock block = FactoryParameterBlock();
            // The remainder keeps the byte below 0x80; otherwise dumps from number 128 on would be
            // refused.
            block.bytes[16] = static_cast<uint8_t>(i % 128);
            receiver.HandleSysExData(0, DeviceDump(block));
            // A minor below 100 keeps the number within 100 to 199, which the poller's division
            // relies on.
            receiver.HandleSysExData(0, IdentityReplyMessage(1, static_cast<uint8_t>(i % 100)));
        }
    });
    std::atomic<bool> done{false};
    std::thread poller([&] {
        while (!done) {
            window.Call([&] {
                const std::optional<int32_t> version = receiver.TakeIdentityReply();
                // There is often nothing to take, as the next dump may already have replaced the
                // reply.
                if (version) {
                    EXPECT_EQ(*version / 100, 1);
                }
                EXPECT_GE(table[17].Value, 0);
                EXPECT_LT(table[17].Value, 128);
                return 0;
            });
        }
    });
    // The sender is joined before done is set, so polling goes on during the whole run of dumps.
    midiThread.join();
    done = true;
    poller.join();

    // Read on the window's thread like the other accesses. The last dump has i = 199, and 199 %
    // 128 is 71.
    const int32_t lastSlider = window.Call([&] { return table[17].Value; });
    EXPECT_EQ(lastSlider, (kDumps - 1) % 128);
    // One call per dump: the posted updates are neither dropped nor merged.
    EXPECT_EQ(documentView.regains, kDumps);
    EXPECT_TRUE(link.DumpReceived);
}

}  // namespace
}  // namespace tavrix
