// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

#include "device/DeviceConnection.h"
#include "device/SysExCodec.h"
#include "device/VirtualTavrixQ7.h"
#include "midi/SysExHexText.h"
#include "model/ResetPara.h"
#include "model/UserTexts.h"
#include "tests/e2e/EditorOverJackFixture.h"
#include "tests/e2e/SynthesizerPeer.h"

namespace tavrix::e2e {
namespace {

using Bytes = std::vector<uint8_t>;

// Limits for waiting on events that come over JACK and the window's timers; generous, since
// they bound a wait and assert no timing.
constexpr int kPatienceMs = 15000;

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

// The dump as the editor builds it (47 bytes, F7 and three zeros at the end) ...
Bytes DumpAsBuilt(const ParaTable& table) {
    Bytes bytes;
    midi::HexTextToStream(BuildDumpText(table), bytes);
    return bytes;
}

// The simulator, the synthesizer peer and the editor's window on the fixture's JACK server.
// The simulator runs first, so that discovery finds its ports.
class EditorOverJackTest : public EditorOverJackFixture {
  protected:
    void SetUp() override {
        EditorOverJackFixture::SetUp();
        if (SetUpEnded()) return;
        peer.emplace();
        LaunchSimulator();
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer->PortsMatching("^Tavrix-Q7:").size() == 2; },
                                    kPatienceMs))
            << SimulatorOutput();
    }

    void StartEditor() {
        LaunchEditor();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Connect"; }, kPatienceMs))
            << SimulatorOutput();
    }

    // The peer goes after the editor and the simulator, whose ports it may be connected to.
    void TearDown() override {
        EditorOverJackFixture::TearDown();
        peer.reset();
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
    // The simulator logs a message after it sent it, and its log reaches the test through a
    // pipe and a thread of its own: the editor may have had the simulator's answer over JACK
    // well before the log shows the exchange. Waits until it does.
    void WaitUntilTheSimulatorLogged(const std::function<bool()>& logged) {
        ASSERT_TRUE(QTest::qWaitFor(logged, kPatienceMs)) << SimulatorOutput();
    }
    // The last message the simulator received that begins with prefix.
    std::optional<Bytes> LastReceivedStartingWith(const Bytes& prefix) const {
        std::optional<Bytes> found;
        for (Bytes& message : SimulatorMessages("in")) {
            if (message.size() >= prefix.size() &&
                std::equal(prefix.begin(), prefix.end(), message.begin())) {
                found = std::move(message);
            }
        }
        return found;
    }

    // Selects control and types value into the value box, as the user does.
    void EnterValue(int control, const char* value) {
        Click(("mCode" + std::to_string(control)).c_str());
        QLineEdit& box = W<QLineEdit>("EdtValue");
        box.selectAll();
        QTest::keyClicks(&box, value);
    }

    // Counts the ticks of a watcher timer until it stops.
    int TicksUntilStopped(const char* timerName, const std::function<void()>& start) {
        QTimer& timer = W<QTimer>(timerName);
        int ticks = 0;
        const auto counting = QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        start();
        EXPECT_TRUE(timer.isActive());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, kPatienceMs));
        QTest::qWait(300);  // a tick after the stop would be a fault: give it the chance
        QObject::disconnect(counting);
        return ticks;
    }

    std::optional<SynthesizerPeer> peer;
};

const Bytes kDumpHeader = {0xF0, 0x34, 0x00, 0x27};

TEST_F(EditorOverJackTest, DiscoveryShowsConnectAndTheSimulatorsFirmwareVersion) {
    simulator->Type("version 2.07");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return simulator->HasLineContaining("firmware version 2.07"); }, kPatienceMs));
    StartEditor();
    const std::string expected = FirmwareVersionText(207, LocaleDecimalSeparator());  // "FW: V2.07"
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Text("LbVersions").toStdString() == expected; }, kPatienceMs))
        << Text("LbVersions").toStdString();
    EXPECT_TRUE(simulator->HasLineContaining(" in  F0 7E 00 06 01 F7")) << SimulatorOutput();
    EXPECT_TRUE(simulator->HasLineContaining(" out F0 7E 00 06 02 1A 34 02 07 F7"));
}

TEST_F(EditorOverJackTest, SyncToFwDeliversTheTableAndReportsSuccessAfterTheAcknowledgement) {
    StartEditor();
    EnterValue(19, "99");  // knob 2
    AnswerYesAndClick("BtnSyncFw");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ShownInformation(kSyncToDeviceSuccess); }, kPatienceMs))
        << SimulatorOutput();
    EXPECT_EQ(Window().Table()[19].Value, 99);
    ASSERT_NO_FATAL_FAILURE(WaitUntilTheSimulatorLogged(
        [&] { return SimulatorSent(DumpAcknowledgementMessage()) > 0; }));

    // The editor builds 47 bytes; the port layer sends the complete message F0 .. F7 and drops
    // the three zeros after it, which no MIDI system passes on.
    const Bytes built = DumpAsBuilt(Window().Table());
    ASSERT_EQ(built.size(), 47u);
    EXPECT_EQ(Bytes(built.end() - 3, built.end()), (Bytes{0, 0, 0}));
    const std::optional<Bytes> delivered = LastReceivedStartingWith(kDumpHeader);
    ASSERT_TRUE(delivered) << SimulatorOutput();
    EXPECT_EQ(*delivered, Bytes(built.begin(), built.end() - 3));
    EXPECT_EQ((*delivered)[kDumpHeader.size() + 22], 99);  // knob 2's Value in the block

    EXPECT_EQ(SimulatorSent(DumpAcknowledgementMessage()), 1);
    EXPECT_EQ(std::count(boxes.informationTexts.begin(), boxes.informationTexts.end(),
                         kSyncToDeviceSuccess),
              1);
}

TEST_F(EditorOverJackTest, SyncToPcBringsTheSimulatorsBlockIntoTableAndWindow) {
    StartEditor();
    // Give the simulator a block of its own, then change the editor's table behind it.
    EnterValue(19, "99");
    AnswerYesAndClick("BtnSyncFw");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ShownInformation(kSyncToDeviceSuccess); }, kPatienceMs));
    const ParameterBlock simulatorBlock = ParameterBlockFromTable(Window().Table());
    Window().Table()[19].Value = 5;
    Window().Table()[3].Value = 77;
    Window().RegainData();
    ASSERT_EQ(W<QLineEdit>("EdtValue").text(), "5");

    AnswerYesAndClick("BtnSyncPc");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ShownInformation(kSyncToEditorSuccess); }, kPatienceMs))
        << SimulatorOutput();
    EXPECT_EQ(ParameterBlockFromTable(Window().Table()), simulatorBlock);
    EXPECT_EQ(Window().Table()[3].Value, 32);
    EXPECT_EQ(W<QLineEdit>("EdtValue").text(), "99");  // knob 2 is still selected
    WaitUntilTheSimulatorLogged(
        [&] { return simulator->HasLineContaining(" in  F0 34 00 00 08 F7"); });
}

TEST_F(EditorOverJackTest, ResetSendsTheFactoryDump) {
    StartEditor();
    EnterValue(3, "90");
    AnswerYesAndClick("BtnReset");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ShownInformation(kSyncToDeviceSuccess); }, kPatienceMs))
        << SimulatorOutput();
    ASSERT_NO_FATAL_FAILURE(WaitUntilTheSimulatorLogged(
        [&] { return SimulatorSent(DumpAcknowledgementMessage()) > 0; }));
    ParaTable factory;
    ResetParaTable(factory);
    const Bytes factoryDump = DumpAsBuilt(factory);
    const std::optional<Bytes> delivered = LastReceivedStartingWith(kDumpHeader);
    ASSERT_TRUE(delivered) << SimulatorOutput();
    EXPECT_EQ(*delivered, Bytes(factoryDump.begin(), factoryDump.end() - 3));
    EXPECT_EQ(W<QLineEdit>("EdtValue").text(), "32");
}

TEST_F(EditorOverJackTest, PadHitShowsInTheMonitorAndItsNotesReachTheSynthesizerUnchanged) {
    StartEditor();
    const std::size_t before = peer->Received().size();
    EXPECT_EQ(before, 0u);
    simulator->Type("pad A3 100");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->Received().size() >= 2; }, kPatienceMs))
        << SimulatorOutput();
    std::vector<Bytes> received;
    for (const auto& event : peer->Received()) received.push_back(event.bytes);
    EXPECT_EQ(received, (std::vector<Bytes>{{0x90, 32, 100}, {0x80, 32, 0}}));
    // The monitor shows the last message, the note off, in decimal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("LbStatus") == "128"; }, kPatienceMs));
    EXPECT_EQ(Text("LbData1"), "32");
    EXPECT_EQ(Text("LbData2"), "0");
}

TEST_F(EditorOverJackTest, SilentSimulatorGetsNoSuccessBoxAndTheWatchersStopAfterElevenTicks) {
    StartEditor();
    simulator->Type("silent on");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return simulator->HasLineContaining("silent:"); }, kPatienceMs));
    EXPECT_EQ(TicksUntilStopped("TimerSyncFW", [&] { AnswerYesAndClick("BtnSyncFw"); }), 11);
    EXPECT_EQ(TicksUntilStopped("TimerSyncPC", [&] { AnswerYesAndClick("BtnSyncPc"); }), 11);
    EXPECT_TRUE(boxes.informationTexts.empty());
    EXPECT_TRUE(LastReceivedStartingWith(kDumpHeader)) << SimulatorOutput();
    // The simulator heard both commands and answered neither: it sent identity replies only.
    EXPECT_TRUE(simulator->HasLineContaining(" in  F0 34 00 00 08 F7")) << SimulatorOutput();
    for (const Bytes& sent : SimulatorMessages("out")) {
        EXPECT_TRUE(sent.size() == 10 && sent[1] == 0x7E) << SimulatorOutput();
    }
}

}  // namespace
}  // namespace tavrix::e2e
