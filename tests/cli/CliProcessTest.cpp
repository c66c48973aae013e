// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

using ::testing::HasSubstr;
using testing::ProgramRun;

constexpr std::chrono::seconds kRunPatience{20};  // a limit for waiting, not a timing requirement

// The program as a process of its own on files a user could hand it, with the built-in virtual
// device where a command needs one.
class CliProcess : public ::testing::Test {
  protected:
    ProgramRun Cli(std::vector<std::string> arguments, std::string outTo = {}) {
        arguments.insert(arguments.begin(), {"--midi", "virtual"});
        return testing::RunProgram(TAVRIX_CLI_PROGRAM, arguments, folder_.path(), kRunPatience, {},
                                   std::move(outTo));
    }

    std::string Preset() {
        const std::string path = folder_ / "preset.cus";
        ParaTable table;
        ResetParaTable(table);
        SaveParaToFile(path, table);
        return path;
    }

    testing::TemporaryFolder folder_;
};

// A FIFO would block the opening for ever, a device deliver without end, and a sparse file
// claim gigabytes it does not hold: each command that reads a file refuses all three at once.
TEST_F(CliProcess, EveryFileInputIsARegularFileWithinTheBound) {
    const std::string fifo = folder_ / "fifo.cus";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = folder_ / "sparse.cus";
    {
        const int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t{3} << 30), 0);
        close(fd);
    }
    struct Input {
        std::string path;
        std::string refusal;
    };
    const std::vector<Input> inputs = {
        {fifo, "File access denied"},
        {"/dev/zero", "File access denied"},
        {sparse, "larger than 1048576 bytes, which no preset file is"}};
    const std::string written = folder_ / "written.cus";
    for (const Input& input : inputs) {
        const std::vector<std::vector<std::string>> commands = {
            {"check", input.path},
            {"show", input.path},
            {"show", input.path, "--json"},
            {"push", input.path},
            {"diff", input.path, Preset()},
            {"set", input.path, "17", "Value", "1"},
            {"pull", written, "--base", input.path}};
        for (const auto& command : commands) {
            const ProgramRun run = Cli(command);
            EXPECT_EQ(run.status, 1) << command[0] << " " << input.path << "\n" << run.Text();
            EXPECT_EQ(run.err, std::vector<std::string>{"tavrix-q7-cli: " + input.path + ": " +
                                                        input.refusal})
                << command[0] << "\n"
                << run.Text();
        }
    }
}

// The output is lost when the disk is full: the program says so, once, and fails.
TEST_F(CliProcess, OutputThatCannotBeWrittenIsAFailure) {
    const std::string preset = Preset();
    const std::vector<std::vector<std::string>> commands = {
        {"show", preset}, {"show", preset, "--json"}, {"list"}, {"list", "--json"}, {"--help"}};
    for (const auto& command : commands) {
        const ProgramRun run = Cli(command, "/dev/full");
        EXPECT_EQ(run.status, 1) << command[0] << "\n" << run.Text();
        EXPECT_EQ(
            run.err,
            std::vector<std::string>{"tavrix-q7-cli: standard output could not be written in full"})
            << run.Text();
    }
    const ProgramRun written = Cli({"show", preset});
    EXPECT_EQ(written.status, 0) << written.Text();
    EXPECT_TRUE(written.err.empty()) << written.Text();
}

}  // namespace
}  // namespace tavrix
