// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "midi/driver/TimeLimitedCall.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/JackTestServer.h"
#include "tests/support/MissingComponent.h"

namespace tavrix {
namespace {

using testing::ChildProcess;
using testing::JackTestServer;

// A limit for waiting, not a timing requirement: well past the programs' own answer limit.
constexpr auto kLongestWait = midi::kMidiSystemAnswerLimit + std::chrono::seconds(20);

// A JACK server that hangs (its process stopped) keeps every jack_client_open waiting, as a
// stuck libjack does. The command-line program and the simulator give up on it with exit
// status 1 and a line that says why, instead of waiting with it.
TEST(HangingJackServerTest, TheProgramsGiveUpWithAnErrorThatSaysItDoesNotAnswer) {
    JackTestServer server(JackTestServer::OwnName("hang"), JackTestServer::Mode::Synchronous);
    if (!server.WaitUntilAnswers(std::chrono::seconds(20))) {
        SKIP_WITHOUT_COMPONENT("no JACK server of this test's own starts here: " + server.Output());
    }
    server.Freeze();
    const ChildProcess::Environment onThatServer{{"JACK_DEFAULT_SERVER", server.Name()},
                                                 {"JACK_NO_START_SERVER", "1"},
                                                 {"TAVRIX_Q7_USB", "present"}};
    struct Program {
        const char* path;
        std::vector<std::string> arguments;
        const char* says;
    };
    const Program programs[] = {
        {TAVRIX_CLI_PROGRAM, {"--midi", "jack", "list"}, "The MIDI system does not answer."},
        {TAVRIX_SIMULATOR_PROGRAM, {"--midi", "jack"}, "the JACK server does not answer"},
    };
    std::vector<std::unique_ptr<ChildProcess>> running;
    for (const Program& program : programs) {
        running.push_back(
            std::make_unique<ChildProcess>(program.path, program.arguments, onThatServer));
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
        SCOPED_TRACE(programs[i].path);
        const int status = running[i]->WaitForExit(
            static_cast<int>(std::chrono::milliseconds(kLongestWait).count()));
        ASSERT_NE(status, -1) << "still waiting for the server";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << running[i]->Output();
        EXPECT_TRUE(running[i]->HasLineContaining(programs[i].says)) << running[i]->Output();
    }
}

}  // namespace
}  // namespace tavrix
