// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceConnection.h"
#include "device/SysExCodec.h"
#include "model/UserTexts.h"
#include "tests/e2e/EditorOverJackFixture.h"
#include "tests/e2e/SynthesizerPeer.h"
#include "tests/midi/jack/JackPeer.h"
#include "tests/support/JackTestServer.h"

namespace tavrix::e2e {
namespace {

using Bytes = std::vector<uint8_t>;

// Bounds for waits on JACK and the window's timers; they assert no timing.
constexpr int kPatienceMs = 20000;

const std::string kPcSuccess =
    "      Device data successfully synchronized to the Editor software.     ";

// The editor's window on a JACK server, with the simulator (and a synthesizer peer) started
// and stopped around it as a user plugs the device in and pulls it out.
class HotPlugOverJackTest : public EditorOverJackFixture {
  protected:
    // Stops the editor before the programs whose ports it has open, and the server last.
    void TearDown() override {
        EditorOverJackFixture::TearDown();
        peer.reset();
        server.reset();
        if (fixtureServer) setenv(kServerVariable, fixtureServer->c_str(), 1);
    }

    // A JACK server of this test's own, which it may stop: every client the test starts from
    // now on (the editor's, the simulator's) uses it.
    void UseServerOfOwn() {
        if (const char* name = std::getenv(kServerVariable)) fixtureServer = name;
        setenv(kServerVariable, ownServer.c_str(), 1);
    }
    void StartServer() {
        server.emplace(ownServer, testing::JackTestServer::Mode::Synchronous);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->Answers(); }, kPatienceMs))
            << server->Output();
    }

    // The simulator, with commands typed before its ports are up, so that they are in effect
    // before the editor can ask it anything.
    void StartSimulator(const std::vector<std::string>& commands = {}) {
        LaunchSimulator();
        for (const std::string& command : commands) simulator->Type(command);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return simulator->HasLineContaining("ports \"Tavrix-Q7\" open"); }, kPatienceMs))
            << SimulatorOutput();
    }
    void StopSimulator() { simulator.reset(); }

    void StartEditor() { LaunchEditor(); }

    bool ShowsConnect() { return Text("LbConnect") == "Connect"; }
    bool ShowsDisconnect() { return Text("LbConnect") == "Disconnect"; }
    bool ShowsVersion(int version) {
        return Text("LbVersions").toStdString() ==
               FirmwareVersionText(version, LocaleDecimalSeparator());
    }
    bool ListsOutput(const QString& name) {
        auto& list = W<QListWidget>("lbxOutputDevices");
        return !list.findItems(name, Qt::MatchExactly).empty();
    }
    bool ListsInput(const QString& name) {
        auto& list = W<QListWidget>("lbxInputDevices");
        return !list.findItems(name, Qt::MatchExactly).empty();
    }
    // Listed and checked: discovery has opened the port.
    bool TakesOutput(const QString& name) {
        auto& list = W<QListWidget>("lbxOutputDevices");
        const QList<QListWidgetItem*> items = list.findItems(name, Qt::MatchExactly);
        return !items.empty() && items.front()->checkState() == Qt::Checked;
    }

    static constexpr const char* kServerVariable = "JACK_DEFAULT_SERVER";
    // Named alike in every run: see JackTestServer.
    const std::string ownServer = testing::JackTestServer::OwnName("hp");
    std::optional<std::string> fixtureServer;
    std::optional<testing::JackTestServer> server;
    std::optional<SynthesizerPeer> peer;
};

TEST_F(HotPlugOverJackTest, SimulatorStoppedAndStartedAgainIsConnectedWithItsNewVersion) {
    StartSimulator();
    StartEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsConnect() && ShowsVersion(105); }, kPatienceMs))
        << SimulatorOutput();
    const ParaTable before = editor->Window().Table();

    StopSimulator();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsDisconnect(); }, kPatienceMs));
    EXPECT_EQ(Text("LbVersions"), "");
    EXPECT_FALSE(ListsOutput("Tavrix-Q7"));

    StartSimulator({"version 2.07"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsConnect(); }, kPatienceMs)) << SimulatorOutput();
    EXPECT_TRUE(ShowsVersion(207)) << Text("LbVersions").toStdString();
    EXPECT_TRUE(ListsOutput("Tavrix-Q7"));
    EXPECT_EQ(editor->Window().Table(), before);
    // The device that came back was asked who it is, and nothing else.
    for (const std::string& line : simulator->Lines()) {
        if (line.find(" in  ") == std::string::npos) continue;
        EXPECT_NE(line.find(" in  F0 7E 00 06 01 F7"), std::string::npos) << line;
    }

    AnswerYesAndClick("BtnSyncPc");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownInformation(kPcSuccess); }, kPatienceMs))
        << SimulatorOutput();
}

TEST_F(HotPlugOverJackTest, EditorStartedBeforeTheSimulatorConnectsWhenItStarts) {
    StartEditor();
    EXPECT_TRUE(ShowsDisconnect());
    StartSimulator();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsConnect() && ShowsVersion(105); }, kPatienceMs))
        << SimulatorOutput();
}

TEST_F(HotPlugOverJackTest, SynthesizerStartedAfterTheEditorReceivesThePadsNotes) {
    StartSimulator();
    StartEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsConnect(); }, kPatienceMs));

    peer.emplace();
    // Checked: the editor has taken the synthesizer, in the step that relisted the ports.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TakesOutput(SynthesizerPeer::kName); }, kPatienceMs));
    // A JACK connection made in one cycle may carry events from a later one only: the pad is
    // hit again until a whole hit has come through.
    auto wholeHit = [&] {
        const std::vector<SynthesizerPeer::Event> received = peer->Received();
        for (std::size_t i = 0; i + 1 < received.size(); ++i) {
            if (received[i].bytes == Bytes{0x90, 32, 100}) {
                return received[i + 1].bytes == Bytes{0x80, 32, 0};
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            simulator->Type("pad A3 100");
            return QTest::qWaitFor(wholeHit, 500);
        },
        kPatienceMs))
        << SimulatorOutput();
    for (const SynthesizerPeer::Event& event : peer->Received()) {
        EXPECT_TRUE(event.bytes == (Bytes{0x90, 32, 100}) || event.bytes == (Bytes{0x80, 32, 0}));
    }
    EXPECT_TRUE(ShowsConnect());
}

// A patchbay's connection to the editor's own port (a keyboard played into the editor), and the
// names of the editor's ports, survive a program that comes and goes: re-discovery closes and
// opens no port that concerns neither.
TEST_F(HotPlugOverJackTest, AProgramComingAndGoingLeavesTheEditorsPortsAndTheirConnections) {
    StartSimulator();
    StartEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsConnect(); }, kPatienceMs)) << SimulatorOutput();
    midi::JackPeer keys("TavrixKeys", "out", "in");
    ASSERT_TRUE(keys.Ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListsInput("TavrixKeys"); }, kPatienceMs));
    const std::vector<std::string> editorPorts = keys.PortsMatching("^Tavrix-Q7 Editor:");
    const std::vector<std::string> editorInputs =
        keys.PortsMatching("^Tavrix-Q7 Editor:", JackPortIsInput);
    ASSERT_FALSE(editorInputs.empty());
    for (const std::string& port : editorInputs) ASSERT_TRUE(keys.ConnectTo(port)) << port;
    auto monitorShows = [&](int note) { return Text("LbData1") == QString::number(note); };
    // A new connection carries events from some cycle on: the key is played until it shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            keys.Send({0x90, 61, 70});
            return QTest::qWaitFor([&] { return monitorShows(61); }, 200);
        },
        kPatienceMs));

    std::optional<midi::JackPeer> visitor(std::in_place, "TavrixVisitor", "out", "in");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListsInput("TavrixVisitor"); }, kPatienceMs));
    visitor.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ListsInput("TavrixVisitor"); }, kPatienceMs));

    EXPECT_EQ(keys.PortsMatching("^Tavrix-Q7 Editor:"), editorPorts);
    keys.Send({0x90, 62, 71});
    EXPECT_TRUE(QTest::qWaitFor([&] { return monitorShows(62); }, kPatienceMs));
    EXPECT_TRUE(ShowsConnect());
}

// Stopping the server takes every port at once: the editor shows the loss, stays responsive,
// asks for a server now and then without a word, and takes the device once one is back.
TEST_F(HotPlugOverJackTest, JackServerStoppedAndStartedAgainIsReconnected) {
    UseServerOfOwn();
    StartServer();
    StartSimulator();
    StartEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsConnect(); }, kPatienceMs)) << SimulatorOutput();

    server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsDisconnect(); }, kPatienceMs));
    StopSimulator();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ListsOutput("Tavrix-Q7"); }, kPatienceMs));
    // Responsive: the window still answers its commands while no server runs.
    Click("BtnSyncPc");
    EXPECT_TRUE(ShownInformation("       The Device is disconnected, please check!     "));

    StartServer();
    StartSimulator({"version 3.00"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsConnect() && ShowsVersion(300); }, kPatienceMs))
        << SimulatorOutput() << Text("LbVersions").toStdString();
    // No error box for the attempts while the server was gone.
    EXPECT_TRUE(boxes.errors.empty());
}

// A JACK server that hangs (its process stopped) keeps every jack_client_open waiting, as a
// stuck libjack does. The program opens its MIDI system aside after the first paint: the
// window's timers run on meanwhile, and once the system has not answered within the limit the
// error box says so and the window works as with no MIDI system.
TEST_F(HotPlugOverJackTest, ServerThatHangsLeavesTheWindowWorkingWithoutMidi) {
    UseServerOfOwn();
    StartServer();
    server->Freeze();
    EditorComposition::Options options;
    options.linkStart = EditorComposition::LinkStart::AfterFirstPaint;
    options.midiAnswerLimit = std::chrono::milliseconds(2000);
    editor.emplace(boxes, EditorOnJack(folder), options);
    int ticksWhileOpening = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (editor->Link() == nullptr) ++ticksWhileOpening;
    });
    ticker.start(20);

    Window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Link() != nullptr; }, kPatienceMs));

    EXPECT_GT(ticksWhileOpening, 10) << "the window's thread waited for the MIDI system";
    EXPECT_EQ(boxes.errors, std::vector<std::string>{"The MIDI system does not answer."});
    EXPECT_FALSE(editor->Link()->HasMidiSystem());
    EXPECT_EQ(Text("LbConnect"), "Disconnect");
    boxes.yesNoAnswers.push_back(true);
    W<QLineEdit>("EdtValue").setText("55");
    Click("BtnSyncFw");
    EXPECT_EQ(boxes.questions, std::vector<std::string>{kSyncToDeviceQuestion});
    EXPECT_EQ(Window().Table()[kSliderControl].Value, 55);
}

}  // namespace
}  // namespace tavrix::e2e
