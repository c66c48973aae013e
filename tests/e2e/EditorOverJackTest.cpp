// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <optional>
#include <sstream>

#include "device/SysExCodec.h"
#include "midi/SysExHexText.h"
#include "tests/app/DeviceScenarios.h"
#include "tests/e2e/EditorOverJackFixture.h"
#include "tests/e2e/SynthesizerPeer.h"

namespace tavrix::e2e {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kPatienceMs = scenario::kPatienceMs;

// The bytes of one line of the simulator's log ("hh:mm:ss.mmm in  F0 7E ..."), when it is a
// line of the given direction.
std::optional<Bytes> LoggedBytes(const std::string& line, std::string_view direction) {
    std::istringstream words(line);
    std::string stamp;
    std::string word;
    if (!(words >> stamp >> word) || word != direction) return std::nullopt;
    Bytes bytes;
    while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoi(word, nullptr, 16)));
    return bytes;
}

const Bytes kDumpHeader = {0xF0, 0x34, 0x00, 0x27};

bool IsDump(const Bytes& message) {
    return message.size() >= kDumpHeader.size() &&
           std::equal(kDumpHeader.begin(), kDumpHeader.end(), message.begin());
}

// The scenarios over a JACK server: the simulator as a program of its own, answering with
// firmware 2.07, a synthesizer peer, and the editor's window. The simulator runs first, so
// that discovery finds its ports.
class OverJack : public EditorOverJackFixture,
                 public DeviceRig,
                 public ::testing::WithParamInterface<DeviceScenario> {
  protected:
    void SetUp() override {
        EditorOverJackFixture::SetUp();
        if (SetUpEnded()) return;
        peer.emplace();
        LaunchSimulator();
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer->PortsMatching("^Tavrix-Q7:").size() == 2; },
                                    kPatienceMs))
            << SimulatorOutput();
        simulator->Type("version 2.07");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return simulator->HasLineContaining("firmware version 2.07"); }, kPatienceMs));
    }

    // The peer goes after the editor and the simulator, whose ports it may be connected to.
    void TearDown() override {
        EditorOverJackFixture::TearDown();
        peer.reset();
    }

    void StartConnected() override {
        LaunchEditor();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Connect"; }, kPatienceMs))
            << SimulatorOutput();
    }
    TForm1& Window() override { return EditorOverJackFixture::Window(); }
    ScriptedToolkitServices& Boxes() override { return boxes; }
    int FirmwareVersion() const override { return 207; }

    // The simulator's block is the last dump it received. Its log reaches the test through a
    // pipe and a thread of its own, after the editor had the acknowledgement over JACK: waits
    // until the log shows an acknowledgement for every dump. The port layer sends the complete
    // message F0 .. F7 only, without the three zeros the editor builds after it.
    ParameterBlock DeviceBlock() override {
        std::vector<Bytes> dumps;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                dumps.clear();
                for (Bytes& message : SimulatorMessages("in")) {
                    if (IsDump(message)) dumps.push_back(std::move(message));
                }
                return !dumps.empty() && SimulatorSent(DumpAcknowledgementMessage()) ==
                                             static_cast<std::ptrdiff_t>(dumps.size());
            },
            kPatienceMs))
            << SimulatorOutput();
        if (dumps.empty()) return {};
        EXPECT_EQ(dumps.back().size(), kDumpHeader.size() + ParameterBlock{}.bytes.size() + 1);
        EXPECT_EQ(dumps.back().back(), 0xF7);
        const ParsedRequest parsed = ParseEditorRequest(dumps.back());
        EXPECT_EQ(parsed.kind, EditorRequest::ParameterDump) << SimulatorOutput();
        return parsed.block;
    }
    void HitPad(int pad, uint8_t velocity) override {
        const std::string name = (pad <= 8 ? "A" : "B") + std::to_string((pad - 1) % 8 + 1);
        simulator->Type("pad " + name + " " + std::to_string(velocity));
    }
    void SilenceDevice() override {
        simulator->Type("silent on");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return simulator->HasLineContaining("silent:"); }, kPatienceMs));
    }
    std::vector<DeviceRig::Bytes> SynthesizerMessages() override {
        std::vector<DeviceRig::Bytes> received;
        for (const auto& event : peer->Received()) received.push_back(event.bytes);
        return received;
    }

    std::vector<Bytes> SimulatorMessages(std::string_view direction) const {
        std::vector<Bytes> messages;
        for (const std::string& line : simulator->Lines()) {
            if (auto bytes = LoggedBytes(line, direction)) messages.push_back(std::move(*bytes));
        }
        return messages;
    }
    // How often the simulator's log shows it sent message.
    std::ptrdiff_t SimulatorSent(const Bytes& message) const {
        const std::vector<Bytes> sent = SimulatorMessages("out");
        return std::count(sent.begin(), sent.end(), message);
    }

    std::optional<SynthesizerPeer> peer;
};

TEST_P(OverJack, Scenario) {
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(DeviceScenarios, OverJack, ::testing::ValuesIn(kDeviceScenarios),
                         DeviceScenarioName);

}  // namespace
}  // namespace tavrix::e2e
