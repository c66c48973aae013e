// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QTest>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "midi/driver/MidiDriverFactory.h"
#include "tests/e2e/SynthesizerPeer.h"
#include "tests/midi/jack/JackPeer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MissingComponent.h"

namespace tavrix::e2e {
namespace {

// Runs the simulator as a child process, steers it with typed lines, signals and MIDI input, and
// checks what it sends over JACK, what it prints, how much memory it holds and how it exits. SetUp
// opens the synthesizer peer and then the simulator, and waits for the simulator's two ports.
// Tests that look at MIDI output first call ConnectSimulatorToPeer, because events sent before the
// connection carries are lost. They then poll ReceivedBytes, which rereads the peer's whole record
// each time, so its size only grows within a test.
constexpr int kPatienceMs = 10000;  // a limit for waiting, not a timing requirement

using Bytes = std::vector<uint8_t>;
using testing::ChildProcess;

// The simulator program on the fixture's JACK server, with a synthesizer peer beside it.
class SimulatorProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This check comes before the peer is made, since the SynthesizerPeer constructor throws
        // when it cannot reach a server.
        if (!midi::JackServerAnswers()) SKIP_WITHOUT_COMPONENT("no JACK server answers");
        peer.emplace();
        simulator.emplace(TAVRIX_SIMULATOR_PROGRAM, std::vector<std::string>{"--midi", "jack"});
        // The ports are looked up through the peer's JACK client, so the peer has to exist before
        // this wait starts.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return SimulatorPorts(JackPortIsOutput).size() == 1 &&
                       SimulatorPorts(JackPortIsInput).size() == 1;
            },
            kPatienceMs))
            << Output();
    }

    // The simulator's ports: those of its client "Tavrix-Q7".
    std::vector<std::string> SimulatorPorts(unsigned long flags) const {
        return peer->PortsMatching("^Tavrix-Q7:", flags);
    }

    // A new JACK connection may start carrying events a cycle or so after jack_connect
    // returns: the simulator moves its slider to 1 until one such message has come through.
    // ReceivedBytes leaves these line checks out.
    void ConnectSimulatorToPeer() {
        ASSERT_TRUE(peer->ConnectFrom(SimulatorPorts(JackPortIsOutput).front()));
        const bool carrying = QTest::qWaitFor(
            [&] {
                simulator->Type("slider 1");
                // Asks Received and not ReceivedBytes, which would filter out the very message
                // awaited here.
                return QTest::qWaitFor([&] { return !peer->Received().empty(); }, 200);
            },
            kPatienceMs);
        ASSERT_TRUE(carrying) << Output();
    }

    // Line checks are dropped by value and not by position, because some sent by
    // ConnectSimulatorToPeer may still arrive after it has returned. A test that types "slider 1"
    // itself would therefore not see its message here.
    std::vector<Bytes> ReceivedBytes() {
        std::vector<Bytes> bytes;
        for (const auto& event : peer->Received()) {
            if (event.bytes != kLineCheck) bytes.push_back(event.bytes);
        }
        return bytes;
    }
    // The bytes of "slider 1": controller 7 with value 1. "slider 90" ends in 0x5A instead and
    // passes the filter.
    const Bytes kLineCheck = {0xB0, 0x07, 0x01};

    std::string Output() const {
        std::string text;
        for (const std::string& line : simulator->Lines()) text += line + "\n";
        return text;
    }

    std::optional<SynthesizerPeer> peer;
    // Declared after peer and so destroyed before it. It is optional so that a test can end one
    // simulator and start another beside the same peer.
    std::optional<ChildProcess> simulator;
};

TEST_F(SimulatorProgramTest, PlaysPadsKnobsAndSliderOnItsOutputPort) {
    ConnectSimulatorToPeer();
    simulator->Type("pad A3 100");
    simulator->Type("knob 2 64");
    simulator->Type("slider 90");
    const std::vector<Bytes> expected = {
        {0x90, 32, 100}, {0x80, 32, 0}, {0xB0, 13, 64}, {0xB0, 7, 90}};
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ReceivedBytes().size() >= expected.size(); }, kPatienceMs));
    EXPECT_EQ(ReceivedBytes(), expected);
    // The printed lines are in hexadecimal: note 32 is 20 and velocity 100 is 64; below, slider
    // value 90 is 5A.
    EXPECT_TRUE(simulator->HasLineContaining(" out 90 20 64")) << Output();
    EXPECT_TRUE(simulator->HasLineContaining(" out B0 07 5A")) << Output();
}

TEST_F(SimulatorProgramTest, RefusesABadCommandInOneLineAndGoesOn) {
    ConnectSimulatorToPeer();
    simulator->Type("pad C9 300");
    // The valid pad after the refused one serves as an end mark: had "pad C9 300" sent anything,
    // the comparison with exactly these two messages would fail. Without a velocity the pad plays
    // at 100.
    simulator->Type("pad B1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReceivedBytes().size() >= 2; }, kPatienceMs));
    EXPECT_EQ(ReceivedBytes(), (std::vector<Bytes>{{0x90, 38, 100}, {0x80, 38, 0}}));
    EXPECT_TRUE(simulator->HasLineContaining("error: pad: no pad \"C9\"")) << Output();
}

TEST_F(SimulatorProgramTest, RefusesAnOverlongLineQuotingOnlyItsStartAndGoesOn) {
    ConnectSimulatorToPeer();
    // About a million characters, far over the 4096-byte line limit. The slider line below has
    // 3007 bytes, so it stays under that limit and is refused by the slider's own range check.
    simulator->Type("pad " + std::string(std::size_t{1} << 20, 'x'));
    simulator->Type("slider " + std::string(3000, '9'));
    simulator->Type("pad B1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReceivedBytes().size() >= 2; }, kPatienceMs));
    EXPECT_EQ(ReceivedBytes(), (std::vector<Bytes>{{0x90, 38, 100}, {0x80, 38, 0}}));
    EXPECT_TRUE(
        simulator->HasLineContaining("error: line longer than 4096 bytes ignored: \"pad x"));
    EXPECT_TRUE(simulator->HasLineContaining("error: slider: value must be 0..127, not \"999"));
    // Bounds each printed line, so an error message that quoted the 3000 digits in full would fail
    // here.
    for (const std::string& line : simulator->Lines()) {
        EXPECT_LE(line.size(), 200u) << line.substr(0, 60) << "...";
    }
}

// Finds the VmRSS line of the process's status file and reads the number after its six-character
// label; stol skips the blanks and stops before the unit, so "VmRSS:  5120 kB" gives 5120. Returns
// -1 when the file or the line is not there.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// One F0 and then 20 MB of data without an end: the simulator keeps none of it, and the next
// message, an identity request, is answered.
TEST_F(SimulatorProgramTest, AnEndlessSysExMessageTakesNoMemoryAndTheNextMessageIsAnswered) {
    ConnectSimulatorToPeer();
    midi::JackPeer sender("TavrixFloodPeer", "flood out", "flood in");
    ASSERT_TRUE(sender.Ok());
    ASSERT_TRUE(sender.ConnectTo(SimulatorPorts(JackPortIsInput).front()));
    ASSERT_TRUE(sender.WaitUntilOutConnected(std::chrono::milliseconds(kPatienceMs)));
    const long before = ResidentKiB(simulator->Pid());
    Bytes event(1000, 0x11);
    event[0] = 0xF0;
    // The sender's queue drains only while the server runs its cycles: a server that stopped
    // serving the peer must fail the test, not hold it for ever.
    const auto giveUp =
        std::chrono::steady_clock::now() + 6 * std::chrono::milliseconds(kPatienceMs);
    for (int i = 0; i < 20000; ++i) {
        while (!sender.Send(event)) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the flood stalled at " << i;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Cleared only once the first event has been accepted, so a retried first event still
        // begins with F0. The later events are pure data and continue the same message.
        event[0] = 0x11;
    }
    const std::size_t earlier = ReceivedBytes().size();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The new F0 begins a fresh message while the flood is still unfinished. The request
            // is repeated every 200 ms until the record grows beyond its earlier size, so more
            // than one reply may come; the last one is checked.
            sender.Send({0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7});
            return QTest::qWaitFor([&] { return ReceivedBytes().size() > earlier; }, 200);
        },
        kPatienceMs))
        << Output();
    EXPECT_EQ(ReceivedBytes().back().size(), 10u) << "an identity reply";
    // Keeping the flood would add about 19,500 KiB (20,000 events of 1000 bytes), well above this
    // bound.
    EXPECT_LT(ResidentKiB(simulator->Pid()) - before, 4096) << "KiB more than before";
}

TEST_F(SimulatorProgramTest, ExitsCleanlyOnInterruptOrEndOfInputAndRemovesItsPorts) {
    struct Way {
        const char* name;
        std::function<void(ChildProcess&)> stop;
    };
    const Way ways[] = {
        {"Ctrl+C", [](ChildProcess& p) { p.Signal(SIGINT); }},
        {"SIGTERM", [](ChildProcess& p) { p.Signal(SIGTERM); }},
        {"end of input", [](ChildProcess& p) { p.CloseInput(); }},
        {"quit", [](ChildProcess& p) { p.Type("quit"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The first way uses the simulator from SetUp; each later one starts its own, because the
        // loop ends by resetting it.
        if (!simulator) {
            simulator.emplace(TAVRIX_SIMULATOR_PROGRAM, std::vector<std::string>{"--midi", "jack"});
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return SimulatorPorts(0).size() == 2; }, kPatienceMs));
        }
        way.stop(*simulator);
        const int status = simulator->WaitForExit(kPatienceMs);
        // False when a signal killed the process, so for SIGINT and SIGTERM the simulator has to
        // catch the signal and exit by itself with status 0.
        ASSERT_TRUE(WIFEXITED(status)) << Output();
        EXPECT_EQ(WEXITSTATUS(status), 0) << Output();
        EXPECT_TRUE(simulator->HasLineContaining("closing the ports")) << Output();
        EXPECT_TRUE(SimulatorPorts(0).empty());
        simulator.reset();
    }
}

}  // namespace
}  // namespace tavrix::e2e
