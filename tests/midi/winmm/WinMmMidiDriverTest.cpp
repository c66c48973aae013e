// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/winmm/WinMmMidiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "midi/MidiPorts.h"
#include "midi/SysExHexText.h"
#include "midi/driver/MidiDriverFactory.h"
#include "midi/driver/MidiError.h"
#include "midi/driver/MidiErrorText.h"
#include "midi/winmm/WinMmOutputPort.h"

namespace tavrix::midi {
namespace {

// Wine, and a Windows machine without MIDI devices, list no ports; these tests hold with and
// without them.

class NoReceiver final : public MidiReceiver {
  public:
    void ShortMessage(uint8_t, uint8_t, uint8_t) noexcept override {}
    void SysExPiece(std::span<const uint8_t>) noexcept override {}
};

TEST(WinMmMidiDriver, IsTheSystemsMidiOnWindows) {
    EXPECT_EQ(ChooseMidiBackend(std::nullopt), MidiBackend::WinMm);
    const OpenedMidiDriver opened = OpenMidiDriver(std::nullopt);
    EXPECT_EQ(opened.backend, MidiBackend::WinMm);
    // The cast looks at the driver object itself; backend is only what OpenMidiDriver reports
    // about it.
    EXPECT_NE(dynamic_cast<WinMmMidiDriver*>(opened.driver.get()), nullptr);
}

TEST(WinMmMidiDriver, ListsEveryPortUnderItsSystemNameWithTheSameIdEachTime) {
    WinMmMidiDriver driver;
    for (const auto list : {&MidiDriver::ListInputs, &MidiDriver::ListOutputs}) {
        std::vector<MidiPortInfo> first;
        std::vector<MidiPortInfo> again;
        ASSERT_EQ((driver.*list)(first), kMidiOk);
        ASSERT_EQ((driver.*list)(again), kMidiOk);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            SCOPED_TRACE(first[i].fullName);
            EXPECT_EQ(again[i].id, first[i].id);
            EXPECT_FALSE(first[i].name.empty());
            EXPECT_LE(first[i].name.size(), kMaxPortNameLength);
            // rfind from position 0 can match only at the start, so this asks that fullName begins
            // with name.
            EXPECT_EQ(first[i].fullName.rfind(first[i].name, 0), 0u);
        }
    }
}

// Gives an id above those of all listed inputs and outputs, and at least 1000: a highest id of 3
// leaves 1000, one of 1500 gives 1501. Both lists count because the caller tries the id in both
// directions.
MidiPortId IdOfNoListedPort(MidiDriver& driver) {
    MidiPortId unused = 1000;
    std::vector<MidiPortInfo> ports;
    for (const auto list : {&MidiDriver::ListInputs, &MidiDriver::ListOutputs}) {
        EXPECT_EQ((driver.*list)(ports), kMidiOk);
        for (const MidiPortInfo& port : ports) unused = std::max(unused, port.id + 1);
    }
    return unused;
}

TEST(WinMmMidiDriver, APortThatIsNotThereIsOutOfRange) {
    WinMmMidiDriver driver;
    const MidiPortId missing = IdOfNoListedPort(driver);
    // Declared before input, so it is destroyed after any port that was given a reference to it.
    NoReceiver receiver;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;

    EXPECT_EQ(driver.OpenInput(missing, receiver, input), kMidiBadDeviceId);
    EXPECT_EQ(driver.OpenOutput(missing, output), kMidiBadDeviceId);

    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(MidiErrorText(kMidiBadDeviceId), "The specified device identifier is out of range.");
}

TEST(WinMmMidiDriver, PortListsRefuseAnIndexPastTheLastPort) {
    WinMmMidiDriver driver;
    MidiPorts ports(driver);
    // Indexes start at 0, so the count is the first one past the end; without any ports that is 0.
    const int32_t past = ports.MidiInput().Count();
    EXPECT_EQ(ports.ProbeInputPort(past), kMidiBadDeviceId);
    // ProbeInputPort answers with a result code, but OpenDevice throws, and its text ends with the
    // index asked for.
    try {
        ports.MidiInput().OpenDevice(past);
        ADD_FAILURE() << "opened input " << past;
    } catch (const MidiError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "TMidiInput: 请检查USB设备是否正常连接! (" + std::to_string(past) + ")");
    }
}

// Records what reaches the system's port, message by message.
class RecordingPort final : public MidiOutputPort {
  public:
    // The test gives the port away in a unique_ptr, so the messages go to a vector that the test
    // keeps and that must outlive the port.
    explicit RecordingPort(std::vector<std::vector<uint8_t>>& sent) : sent_(sent) {}
    MidiResult Close() override { return kMidiOk; }

  private:
    // The span only refers to the sender's bytes, so they are copied to be compared later.
    MidiResult Send(std::span<const uint8_t> message) override {
        sent_.emplace_back(message.begin(), message.end());
        return kMidiOk;
    }
    std::vector<std::vector<uint8_t>>& sent_;
};

// The device has always received the texts' long messages with the three zeros after the F7 on
// Windows: 9 bytes for a request, 47 for the parameter dump.
TEST(WinMmMidiDriver, ALongMessageLeavesAsTheTextGivesItZerosIncluded) {
    // The text holds 4 + 39 + 1 + 4 = 48 bytes, but 47 are expected to leave: the stream has one
    // zero fewer than the text, as in the two requests, where 10 bytes become 9.
    std::string dump = "F0 34 00 27 ";
    for (int i = 0; i < 39; ++i) dump += "01 ";
    dump += "F7 00 00 00 00";
    const struct {
        std::string text;
        std::size_t bytes;
    } cases[] = {
        {"F0 7E 00 06 01 F7 00 00 00 00", 9},
        {"F0 34 00 00 08 F7 00 00 00 00", 9},
        {dump, 47},
        {"F0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> stream;
        HexTextToStream(c.text, stream);
        std::vector<std::vector<uint8_t>> sent;
        WinMmOutputPort port(std::make_unique<RecordingPort>(sent));
        EXPECT_EQ(port.SendLong(stream), kMidiOk);
        // A lone F0 makes no message: SendLong still answers kMidiOk, but nothing reaches the
        // port.
        if (c.bytes == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].size(), c.bytes);
        EXPECT_EQ(sent[0], stream);
        // The F7 stands fourth from the end, at index 5 of 9 bytes or 43 of 47.
        EXPECT_EQ(sent[0][c.bytes - 4], 0xF7);
        EXPECT_EQ(std::vector<uint8_t>(sent[0].end() - 3, sent[0].end()),
                  (std::vector<uint8_t>{0, 0, 0}));
    }
}

TEST(WinMmMidiDriver, AShortMessageLeavesAsItIs) {
    std::vector<std::vector<uint8_t>> sent;
    WinMmOutputPort port(std::make_unique<RecordingPort>(sent));
    // The three bytes must arrive as one message, not as three.
    EXPECT_EQ(port.SendShort(0x90, 0x3C, 0x64), kMidiOk);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0x90, 0x3C, 0x64}}));
}

}  // namespace
}  // namespace tavrix::midi
