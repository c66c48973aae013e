// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/Simulator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "device/SysExCodec.h"

namespace tavrix::simulator {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Drives the simulator without any MIDI port. Messages enter through Receive and typed commands
// through Run; what the device sends ends up in RecordingOutput, and the log in a string stream,
// where the tests compare both. The device keeps its parameter block between calls, so the order
// of steps within a test matters. GoogleTest builds a new fixture for each test, so no state
// passes from one to the next.
class RecordingOutput final : public DeviceOutput {
  public:
    void Send(std::span<const uint8_t> message) override {
        // The span only refers to the sender's bytes, so they are copied to outlive the call.
        sent.emplace_back(message.begin(), message.end());
    }
    std::vector<Bytes> sent;
};

// The simulator around the shared device model, with its output recorded and its log
// stamped with a fixed time.
class SimulatorTest : public ::testing::Test {
  protected:
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // A failed assertion leaves only this helper, not the calling test, whose next steps still
    // run. As Continue is expected, quit cannot go through here.
    void Run(std::string_view line) {
        const ParsedCommand parsed = ParseSimulatorCommand(line);
        ASSERT_TRUE(std::holds_alternative<SimulatorCommand>(parsed)) << line;
        EXPECT_EQ(simulator.Execute(std::get<SimulatorCommand>(parsed)), Simulator::Next::Continue);
    }

    // Members are built in this order and destroyed in reverse: log needs out, and simulator needs
    // the device, the output and the log, so it comes last.
    VirtualTavrixQ7 device;
    RecordingOutput output;
    std::ostringstream out;
    MessageLog log{out, [] { return 10h; }};
    Simulator simulator{device, output, log};
};

const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
const Bytes kDumpRequest = {0xF0, 0x34, 0x00, 0x00, 0x08, 0xF7};

TEST_F(SimulatorTest, AnswersTheIdentityRequestAndLogsBothDirections) {
    simulator.Receive(kIdentityRequest);
    ASSERT_EQ(output.sent.size(), 1u);
    // A device that was told no version reports 1.05, the 01 05 before the closing F7.
    EXPECT_EQ(output.sent[0], IdentityReplyMessage(1, 5));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "10:00:00.000 in  F0 7E 00 06 01 F7",
                              "10:00:00.000 out F0 7E 00 06 02 1A 34 01 05 F7",
                          }));
}

TEST_F(SimulatorTest, StoresAParameterDumpAndSendsItBackOnRequest) {
    ParameterBlock block;
    for (std::size_t i = 0; i < block.bytes.size(); ++i)
        block.bytes[i] = static_cast<uint8_t>(i + 1);
    Bytes dump = {0xF0, 0x34, 0x00, 0x27};
    dump.insert(dump.end(), block.bytes.begin(), block.bytes.end());
    dump.push_back(0xF7);

    simulator.Receive(dump);
    simulator.Receive(kDumpRequest);
    EXPECT_EQ(output.sent,
              (std::vector<Bytes>{DumpAcknowledgementMessage(), DeviceDumpMessage(block)}));
}

// F0 34 00 27, the block, F7: the editor's parameter dump.
Bytes ParameterDump(const ParameterBlock& block) {
    // Four header bytes, the block and one end byte. Filling everything with F7 first leaves the
    // end byte in place once the two copies have overwritten the rest.
    Bytes dump(block.bytes.size() + 5, 0xF7);
    const uint8_t header[] = {0xF0, 0x34, 0x00, 0x27};
    std::copy(std::begin(header), std::end(header), dump.begin());
    std::copy(block.bytes.begin(), block.bytes.end(), dump.begin() + 4);
    return dump;
}

TEST_F(SimulatorTest, AKeptFieldSurvivesLaterDumpsThatAreStillAcknowledged) {
    const ParameterBlock factory = device.Block();
    ParameterBlock sent = factory;
    sent.bytes[16] = 64;  // the slider's value
    sent.bytes[0] = 99;   // pad A1's value

    Run("keep 17 Value");
    simulator.Receive(ParameterDump(sent));
    // Only the slider's byte may stay at the factory's 7; pad A1's 99 has to get through, which
    // shows that the rest of the dump is still stored.
    ParameterBlock expected = sent;
    expected.bytes[16] = factory.bytes[16];
    EXPECT_EQ(device.Block(), expected);
    EXPECT_EQ(output.sent, std::vector<Bytes>{DumpAcknowledgementMessage()});
    EXPECT_NE(out.str().find("kept control 17 (Slider) Value at 7, not 64"), std::string::npos)
        << out.str();

    Run("keep off");
    simulator.Receive(ParameterDump(sent));
    EXPECT_EQ(device.Block(), sent);
}

TEST_F(SimulatorTest, UnknownMessagesAreLoggedButNotAnswered) {
    simulator.Receive(Bytes{0xF0, 0x41, 0x10, 0xF7});
    simulator.Receive(Bytes{0xB0, 0x07, 0x64});
    EXPECT_TRUE(output.sent.empty());
    // One line for each message received, and none for an answer.
    EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(SimulatorTest, ControlsSendWhatTheDevicesBlockSays) {
    // Factory table: pad A3 plays note 32, knob 2 is CC 13 on channel 0, the slider CC 7.
    Run("pad A3 100");
    Run("knob 2 64");
    Run("slider 90");
    // One pad hit gives two messages, note on with the velocity and note off with 0, while a knob
    // or the slider gives one.
    EXPECT_EQ(output.sent,
              (std::vector<Bytes>{{0x90, 32, 100}, {0x80, 32, 0}, {0xB0, 13, 64}, {0xB0, 7, 90}}));
    EXPECT_EQ(LogLines().back(), "10:00:00.000 out B0 07 5A");
}

TEST_F(SimulatorTest, PadsOfBankBAreControlsNineToSixteen) {
    Run("pad B8 1");
    // B8 is control 16, the last pad, and plays note 45 in the factory table.
    EXPECT_EQ(output.sent, (std::vector<Bytes>{{0x90, 45, 1}, {0x80, 45, 0}}));
}

TEST_F(SimulatorTest, VersionCommandChangesLaterIdentityReplies) {
    Run("version 2.07");
    simulator.Receive(kIdentityRequest);
    ASSERT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(output.sent[0], IdentityReplyMessage(2, 7));
    EXPECT_EQ(LogLines().front(), "firmware version 2.07 from the next identity reply on");
}

TEST_F(SimulatorTest, SilentDeviceAnswersNothingUntilSwitchedBack) {
    Run("silent on");
    simulator.Receive(kIdentityRequest);
    simulator.Receive(kDumpRequest);
    EXPECT_TRUE(output.sent.empty());
    Run("silent off");
    simulator.Receive(kIdentityRequest);
    // Exactly one reply: the two requests made during the silence are not answered late.
    EXPECT_EQ(output.sent.size(), 1u);
}

TEST_F(SimulatorTest, HelpPrintsTheCommandListAndQuitStops) {
    Run("help");
    // The help text is the whole output, so it is written without a time or any other addition.
    EXPECT_EQ(out.str(), std::string(SimulatorCommandHelp()));
    // Executed directly, as Run expects the simulator to continue.
    EXPECT_EQ(simulator.Execute(Quit{}), Simulator::Next::Stop);
    EXPECT_TRUE(output.sent.empty());
}

}  // namespace
}  // namespace tavrix::simulator
