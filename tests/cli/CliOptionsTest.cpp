// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrix::cli {
namespace {

std::variant<CliOptions, UsageError> Parse(std::vector<std::string_view> arguments) {
    return ParseCliOptions(arguments);
}

CliOptions Accepted(std::vector<std::string_view> arguments) {
    auto parsed = Parse(arguments);
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        ADD_FAILURE() << "refused: " << error->message;
        return {};
    }
    return std::get<CliOptions>(parsed);
}

std::string Refusal(std::vector<std::string_view> arguments) {
    auto parsed = Parse(arguments);
    if (auto* error = std::get_if<UsageError>(&parsed)) return error->message;
    ADD_FAILURE() << "accepted";
    return {};
}

TEST(CliOptions, CommandsTakeTheirOperandsAndOptionsAnywhere) {
    const CliOptions show = Accepted({"--json", "show", "a.cus"});
    EXPECT_EQ(show.command, CliCommand::Show);
    EXPECT_EQ(show.operands, std::vector<std::string>{"a.cus"});
    EXPECT_TRUE(show.json);

    const CliOptions pull = Accepted({"pull", "out.cus", "--base=in.cus", "--midi", "virtual"});
    EXPECT_EQ(pull.command, CliCommand::Pull);
    EXPECT_EQ(pull.base, "in.cus");
    EXPECT_EQ(pull.midi, midi::MidiBackend::Virtual);

    const CliOptions push = Accepted({"--midi=jack", "push", "x.cus", "--verify"});
    EXPECT_TRUE(push.verify);
    EXPECT_EQ(push.midi, midi::MidiBackend::Jack);

    const CliOptions diff = Accepted({"diff", "device", "b.cus"});
    EXPECT_EQ(diff.operands, (std::vector<std::string>{"device", "b.cus"}));

    EXPECT_TRUE(Accepted({"reset", "-y"}).yes);
    EXPECT_EQ(Accepted({"--midi", "alsa", "list"}).midi, midi::MidiBackend::Alsa);
    EXPECT_EQ(Accepted({"--midi", "winmm", "list"}).midi, midi::MidiBackend::WinMm);
    EXPECT_FALSE(Accepted({"identify"}).midi.has_value());
}

TEST(CliOptions, HelpAndVersionNeedNoCommand) {
    EXPECT_TRUE(Accepted({"--help"}).showHelp);
    EXPECT_TRUE(Accepted({"show", "-h"}).showHelp);
    EXPECT_TRUE(Accepted({"--version"}).showVersion);
    // A wrong command line with --help still gets the help, not an error.
    EXPECT_TRUE(Accepted({"push", "--help"}).showHelp);
}

TEST(CliOptions, RefusesWhatCannotRunNamingTheFault) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{}, "no command given; see --help"},
        {{"frobnicate"}, "unknown command \"frobnicate\"; see --help"},
        {{"show"}, "usage: tavrix-q7-cli show FILE.cus [--json]"},
        {{"show", "a.cus", "b.cus"}, "usage: tavrix-q7-cli show FILE.cus [--json]"},
        {{"diff", "a.cus"},
         "usage: tavrix-q7-cli diff A B (a preset file or \"device\" on either side)"},
        {{"list", "extra"}, "usage: tavrix-q7-cli list"},
        {{"show", "a.cus", "--verify"}, "--verify belongs to push, not to show"},
        {{"push", "a.cus", "--json"}, "--json belongs to show, not to push"},
        {{"identify", "--yes"}, "--yes belongs to reset, not to identify"},
        {{"check", "a.cus", "--base", "b.cus"}, "--base belongs to pull, not to check"},
        {{"list", "--midi"}, "--midi needs a value: alsa, jack, winmm or virtual"},
        {{"list", "--midi", "mme"}, "--midi takes alsa, jack, winmm or virtual, not \"mme\""},
        {{"list", "--midi="}, "--midi takes alsa, jack, winmm or virtual, not \"\""},
        {{"pull", "a.cus", "--base"}, "--base needs a value: a preset file"},
        {{"list", "--frob"}, "unknown option \"--frob\"; see --help"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refusal(c.arguments), c.expected) << "case: " << c.expected;
    }
}

TEST(CliOptions, AFileNamedLikeADashIsAnOperand) {
    // "-" alone is a file name to many tools; only "-x" and "--x" are options.
    EXPECT_EQ(Accepted({"show", "-"}).operands, std::vector<std::string>{"-"});
}

}  // namespace
}  // namespace tavrix::cli
