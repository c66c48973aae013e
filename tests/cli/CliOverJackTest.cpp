// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "midi/driver/MidiDriverFactory.h"
#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/JackTestServer.h"
#include "tests/support/MissingComponent.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

using testing::ChildProcess;
using ::testing::Contains;
using ::testing::HasSubstr;
using testing::ProgramRun;
using testing::RunProgram;

// Runs the command-line program as a separate process against the simulator program, joined by a
// JACK server, and checks exit statuses, printed lines and written files. The fixture starts the
// simulator and waits for its ports; the tests then type commands into it through Simulator and
// run the program through Cli, one run at a time. The simulator lives through a whole test, so a
// table pushed by one run can be read back by the next. Without a JACK server the tests are
// skipped.
constexpr std::chrono::seconds kPatience{20};  // a limit for waiting, not a timing requirement

// Polls every 20 ms until the limit. The condition is tried before the clock is read, so it is
// evaluated at least once, and one that already holds costs no sleep.
template <typename Condition>
bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

ParaTable FactoryTable() {
    ParaTable table;
    ResetParaTable(table);
    return table;
}

// The simulator program on the fixture's JACK server, and the command-line program run
// against it as a process of its own, as a user runs it. The device is found as on a system
// whose USB inventory lists it (the program's environment says so).
class CliOverJack : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!midi::JackServerAnswers()) SKIP_WITHOUT_COMPONENT("no JACK server answers");
        simulator_.emplace(TAVRIX_SIMULATOR_PROGRAM, std::vector<std::string>{"--midi", "jack"});
        ASSERT_TRUE(WaitUntil([&] {
            return simulator_->HasLineContaining("ports \"Tavrix-Q7\" open");
        })) << SimulatorOutput();
    }

    // Runs the program to its end, its two output streams in files: complete once it exited.
    ProgramRun Cli(std::vector<std::string> arguments, std::chrono::seconds patience = kPatience) {
        arguments.insert(arguments.begin(), {"--midi", "jack"});
        return RunProgram(TAVRIX_CLI_PROGRAM, arguments, folder_.path(), patience,
                          {{"TAVRIX_Q7_USB", "present"}});
    }

    // Types a command into the simulator and waits until it has taken it.
    void Simulator(const std::string& command, const std::string& reply) {
        simulator_->Type(command);
        // A failed ASSERT_TRUE leaves only this function; the calling test goes on.
        ASSERT_TRUE(WaitUntil([&] { return simulator_->HasLineContaining(reply); }))
            << SimulatorOutput();
    }

    std::string SimulatorOutput() const {
        std::string text;
        for (const std::string& line : simulator_->Lines()) text += line + "\n";
        return text;
    }

    // Returns the path, so that a table can be written and named as an argument in one expression.
    std::string WriteTable(const std::string& name, const ParaTable& table) {
        const std::string path = folder_ / name;
        SaveParaToFile(path, table);
        return path;
    }

    testing::TemporaryFolder folder_;
    std::optional<ChildProcess> simulator_;
};

TEST_F(CliOverJack, ListsAndIdentifiesTheSimulator) {
    const ProgramRun list = Cli({"list"});
    EXPECT_EQ(list.status, 0) << list.Text();
    EXPECT_THAT(list.out, Contains(HasSubstr("Tavrix-Q7  [device]"))) << list.Text();

    Simulator("version 2.07", "firmware version 2.07");
    const ProgramRun identify = Cli({"identify"});
    EXPECT_EQ(identify.status, 0) << identify.Text() << SimulatorOutput();
    EXPECT_THAT(identify.out, Contains(HasSubstr(": FW: V2.07"))) << identify.Text();

    Simulator("silent on", "silent:");
    const ProgramRun unanswered = Cli({"identify"});
    EXPECT_EQ(unanswered.status, 1);
    EXPECT_EQ(unanswered.err,
              std::vector<std::string>{"tavrix-q7-cli: no Tavrix-Q7 answered the identity request"})
        << unanswered.Text();
}

TEST_F(CliOverJack, PushVerifiesAndNamesTheFieldTheDeviceKept) {
    ParaTable table = FactoryTable();
    table[17].Value = 64;
    table[1].Value = 99;
    const std::string path = WriteTable("push.cus", table);

    const ProgramRun verified = Cli({"push", path, "--verify"});
    EXPECT_EQ(verified.status, 0) << verified.Text() << SimulatorOutput();
    EXPECT_THAT(verified.out, Contains(HasSubstr("verified:"))) << verified.Text();

    // The device keeps the slider's value it has now (64); a table with another one must fail
    // the read-back, naming that field and no other.
    Simulator("keep 17 Value", "keeping control 17 (Slider) Value");
    // Both fields differ from the first push, but only the slider is held back: 10 is sent and 64
    // read back. Control 1 goes from 99 to 50 and must not appear among the differences.
    table[17].Value = 10;
    table[1].Value = 50;
    const ProgramRun mismatch = Cli({"push", WriteTable("other.cus", table), "--verify"});
    EXPECT_EQ(mismatch.status, 1) << mismatch.Text();
    EXPECT_EQ(mismatch.err,
              (std::vector<std::string>{
                  "tavrix-q7-cli: the device holds 1 field(s) other than sent (sent -> read back):",
                  "  control 17 (Slider) Value: 10 -> 64"}))
        << mismatch.Text();
    // The simulator's own account of the same event shows that the difference arose in the device,
    // not in the reading back.
    EXPECT_TRUE(simulator_->HasLineContaining("kept control 17 (Slider) Value at 64, not 10"))
        << SimulatorOutput();
}

TEST_F(CliOverJack, PullDiffAndResetMoveTheTableBothWays) {
    ParaTable table = FactoryTable();
    table[18].Channel = 5;
    // The global settings belong to record 1, so this change appears in the diff below as a field
    // of control 1.
    GlobalSettingsOf(table).Velocity = 3;
    const std::string pushed = WriteTable("pushed.cus", table);
    ASSERT_EQ(Cli({"push", pushed}).status, 0) << SimulatorOutput();

    const std::string pulled = folder_ / "pulled.cus";
    const ProgramRun pull = Cli({"pull", pulled});
    EXPECT_EQ(pull.status, 0) << pull.Text();
    ParaTable read;
    LoadParaFromFile(pulled, read);
    EXPECT_EQ(read, table);

    const std::string factory = WriteTable("factory.cus", FactoryTable());
    const ProgramRun differs = Cli({"diff", factory, "device"});
    // Values are printed from the first operand to the second: the factory file has 1 and 0, the
    // device 3 and 5. As with the Unix diff, status 1 means that differences were found.
    EXPECT_EQ(differs.status, 1) << differs.Text();
    EXPECT_EQ(differs.out, (std::vector<std::string>{"control 1 (A|PAD1) Velocity: 1 -> 3",
                                                     "control 18 (Knob1) Channel: 0 -> 5"}));

    // No terminal is attached to the run, so the confirmation has to be given in advance.
    const ProgramRun reset = Cli({"reset", "--yes"});
    EXPECT_EQ(reset.status, 0) << reset.Text();
    // The operands are swapped against the diff above, so "device" is tried on both sides.
    const ProgramRun same = Cli({"diff", "device", factory});
    EXPECT_EQ(same.status, 0) << same.Text();
    EXPECT_TRUE(same.out.empty()) << same.Text();
}

// A stopped device program holds a JACK server in JACK's default mode, and with it the
// closing of every client, for a minute or more: the result comes first, the closing has a
// bound and says so, and the status says that the command failed. On a server of the test's own,
// since the tests' server gives up on a stopped client at once.
TEST(CliOverJackWithAStoppedDevice, TheProgramIsNotKeptSilent) {
    testing::JackTestServer server(testing::JackTestServer::OwnName("stop"),
                                   testing::JackTestServer::Mode::Asynchronous);
    ASSERT_TRUE(server.WaitUntilAnswers(kPatience)) << server.Output();
    const ChildProcess::Environment onServer = {{"JACK_DEFAULT_SERVER", server.Name()}};
    ChildProcess simulator(TAVRIX_SIMULATOR_PROGRAM, {"--midi", "jack"}, onServer);
    ASSERT_TRUE(WaitUntil([&] { return simulator.HasLineContaining("ports \"Tavrix-Q7\" open"); }))
        << simulator.Output();

    simulator.Signal(SIGSTOP);
    testing::TemporaryFolder folder;
    const ProgramRun identify = RunProgram(
        TAVRIX_CLI_PROGRAM, {"--midi", "jack", "identify"}, folder.path(), std::chrono::seconds(60),
        {{"JACK_DEFAULT_SERVER", server.Name()}, {"TAVRIX_Q7_USB", "present"}});
    simulator.Signal(SIGCONT);
    EXPECT_EQ(identify.status, 1) << identify.Text();
    EXPECT_EQ(identify.err,
              (std::vector<std::string>{
                  "tavrix-q7-cli: no Tavrix-Q7 answered the identity request",
                  "tavrix-q7-cli: the MIDI system did not close within 3 s (is a program on it "
                  "stopped?); leaving without waiting"}))
        << identify.Text();
}

}  // namespace
}  // namespace tavrix
