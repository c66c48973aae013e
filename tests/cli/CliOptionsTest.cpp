// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/CliOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace tavrix::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Hands the words on as a named vector and returns one of three outcomes: options to run, a text
// to answer with, or a usage error. Accepted, Answer and Refusal each unwrap one of them and
// record a test failure for the other two, so a test states the outcome it expects by the helper
// it calls. The words start after the program's own name.
std::variant<CliOptions, CliAnswer, UsageError> Parse(std::vector<std::string_view> arguments) {
    return ParseCliOptions(arguments);
}

CliOptions Accepted(std::vector<std::string_view> arguments) {
    auto parsed = Parse(arguments);
    if (auto* options = std::get_if<CliOptions>(&parsed)) return *options;
    // ADD_FAILURE does not end the test, and unlike FAIL it may stand in a function that returns a
    // value. The caller goes on with default options, so later expectations can fail too; the
    // first failure is the one to read.
    ADD_FAILURE() << "not a command to run";
    return {};
}

std::string Answer(std::vector<std::string_view> arguments) {
    auto parsed = Parse(arguments);
    if (auto* answer = std::get_if<CliAnswer>(&parsed)) return answer->text;
    ADD_FAILURE() << "no answer";
    return {};
}

std::string Refusal(std::vector<std::string_view> arguments) {
    auto parsed = Parse(arguments);
    if (auto* error = std::get_if<UsageError>(&parsed)) return error->message;
    // A help or version answer ends here as well, so "accepted" means only that no usage error
    // came back.
    ADD_FAILURE() << "accepted";
    return {};
}

TEST(CliOptions, CommandsTakeTheirOperandsAndOptions) {
    // The command word goes into command and is not kept as an operand: three words leave the
    // single operand "a.cus".
    const CliOptions show = Accepted({"show", "a.cus", "--json"});
    EXPECT_EQ(show.command, CliCommand::Show);
    EXPECT_EQ(show.operands, std::vector<std::string>{"a.cus"});
    EXPECT_TRUE(show.json);

    // An option's value may follow "=" or be the next word. "virtual" is used up by --midi, so it
    // must not turn up among the operands.
    const CliOptions pull = Accepted({"pull", "out.cus", "--base=in.cus", "--midi", "virtual"});
    EXPECT_EQ(pull.command, CliCommand::Pull);
    EXPECT_EQ(pull.operands, std::vector<std::string>{"out.cus"});
    EXPECT_EQ(pull.base, "in.cus");
    EXPECT_EQ(pull.midi, midi::MidiBackend::Virtual);

    // --midi is taken before the command as well as after it.
    const CliOptions push = Accepted({"--midi=jack", "push", "x.cus", "--verify", "--force"});
    EXPECT_TRUE(push.verify);
    EXPECT_TRUE(push.force);
    EXPECT_EQ(push.midi, midi::MidiBackend::Jack);

    const CliOptions diff = Accepted({"diff", "device", "b.cus", "--json"});
    EXPECT_EQ(diff.operands, (std::vector<std::string>{"device", "b.cus"}));
    EXPECT_TRUE(diff.json);

    EXPECT_TRUE(Accepted({"reset", "-y"}).yes);
    EXPECT_TRUE(Accepted({"list", "--json"}).json);
    EXPECT_TRUE(Accepted({"identify", "--json"}).json);
    EXPECT_EQ(Accepted({"--midi", "alsa", "list"}).midi, midi::MidiBackend::Alsa);
    EXPECT_EQ(Accepted({"--midi", "winmm", "list"}).midi, midi::MidiBackend::WinMm);
    // Without --midi the choice stays unset rather than falling to some backend, so a caller can
    // tell the two apart.
    EXPECT_FALSE(Accepted({"identify"}).midi.has_value());
}

TEST(CliOptions, SetTakesAControlsFieldOrAGlobalSetting) {
    // Control number and value stay text here, in the order typed.
    const CliOptions field = Accepted({"set", "a.cus", "17", "Value", "64", "--dry-run"});
    EXPECT_EQ(field.command, CliCommand::Set);
    EXPECT_EQ(field.operands, (std::vector<std::string>{"a.cus", "17", "Value", "64"}));
    EXPECT_TRUE(field.dryRun);
    EXPECT_FALSE(field.global);

    // --global takes no value of its own: the word after it remains an operand, leaving three
    // where a control's field needs four. "ARP MODE" is one word despite its space.
    const CliOptions global = Accepted({"set", "a.cus", "--global", "ARP MODE", "UP"});
    EXPECT_EQ(global.operands, (std::vector<std::string>{"a.cus", "ARP MODE", "UP"}));
    EXPECT_TRUE(global.global);
    EXPECT_FALSE(global.dryRun);
}

TEST(CliOptions, DoubleDashEndsTheOptions) {
    EXPECT_EQ(Accepted({"show", "--", "-x.cus"}).operands, std::vector<std::string>{"-x.cus"});
    // The last word is the VALUE to set. Without the "--" before it, it would be read as an
    // option.
    EXPECT_EQ(Accepted({"set", "a.cus", "1", "ParaName", "--", "--json"}).operands,
              (std::vector<std::string>{"a.cus", "1", "ParaName", "--json"}));
    // "-" alone is a file name to many tools; only "-x" and "--x" are options.
    EXPECT_EQ(Accepted({"show", "-"}).operands, std::vector<std::string>{"-"});
}

TEST(CliOptions, HelpOfTheProgramAndOfEachCommandAndTheVersion) {
    const std::string program = Answer({"--help"});
    EXPECT_THAT(program, HasSubstr("Usage: tavrix-q7-cli"));
    for (const char* command :
         {"list", "identify", "pull", "push", "reset", "show", "diff", "check", "set"}) {
        // The line break, the indent and the closing space tie the match to an entry of the
        // command list; a bare "set" would also be found inside "reset".
        EXPECT_THAT(program, HasSubstr(std::string("\n  ") + command + " ")) << command;
        // The command's own help, not the program's.
        EXPECT_THAT(Answer({command, "--help"}),
                    HasSubstr(std::string("Usage: tavrix-q7-cli ") + command + " "))
            << command;
    }
    const std::string push = Answer({"push", "--help"});
    EXPECT_THAT(push, HasSubstr("Usage: tavrix-q7-cli push"));
    EXPECT_THAT(push, HasSubstr("--verify"));
    // --dry-run is an option of set, so its absence shows that push lists its own options.
    EXPECT_THAT(push, Not(HasSubstr("--dry-run")));
    EXPECT_THAT(Answer({"set", "-h"}), HasSubstr("--global"));
    // A wrong command line with --help still gets the help, not an error.
    EXPECT_THAT(Answer({"push", "--help", "a.cus", "b.cus"}), HasSubstr("push"));

    EXPECT_EQ(Answer({"--version"}), "tavrix-q7-cli " TAVRIX_VERSION "\n");
    // --version wins over a command line that could otherwise run.
    EXPECT_EQ(Answer({"show", "a.cus", "--version"}), "tavrix-q7-cli " TAVRIX_VERSION "\n");
}

TEST(CliOptions, RefusesWhatCannotRunNamingTheFault) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string expected;
    };
    // Messages are compared whole. The hint names the program's help while no command is
    // recognised, and the command's own help after that: "--frob" alone gets the first, "--frob
    // list" the second. A change to the backend names alters both --midi entries.
    const std::vector<Case> cases = {
        {{}, "no command given; see tavrix-q7-cli --help"},
        {{"--midi", "jack"}, "no command given; see tavrix-q7-cli --help"},
        {{"frobnicate"}, "unknown command \"frobnicate\"; see tavrix-q7-cli --help"},
        {{"--frob"}, "unknown option \"--frob\"; see tavrix-q7-cli --help"},
        {{"--frob", "list"},
         "The following argument was not expected: --frob; see tavrix-q7-cli list --help"},
        {{"show"}, "FILE is required; see tavrix-q7-cli show --help"},
        {{"show", "a.cus", "b.cus"},
         "The following argument was not expected: b.cus; see tavrix-q7-cli show --help"},
        {{"diff", "a.cus"}, "B is required; see tavrix-q7-cli diff --help"},
        {{"list", "extra"},
         "The following argument was not expected: extra; see tavrix-q7-cli list --help"},
        {{"show", "a.cus", "--verify"},
         "The following argument was not expected: --verify; see tavrix-q7-cli show --help"},
        {{"identify", "--yes"},
         "The following argument was not expected: --yes; see tavrix-q7-cli identify --help"},
        {{"list", "--midi"},
         "--midi: 1 required TEXT:{alsa,jack,winmm,virtual} missing; see tavrix-q7-cli list "
         "--help"},
        {{"list", "--midi", "mme"},
         "--midi: mme not in {alsa,jack,winmm,virtual}; see tavrix-q7-cli list --help"},
        {{"pull", "a.cus", "--base"},
         "--base: 1 required TEXT missing; see tavrix-q7-cli pull --help"},
        {{"set", "a.cus", "1", "Value"},
         "set takes FILE CONTROL FIELD VALUE; see tavrix-q7-cli set --help"},
        {{"set", "a.cus", "--global", "ARPMode", "1", "2"},
         "set --global takes FILE NAME VALUE; see tavrix-q7-cli set --help"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refusal(c.arguments), c.expected) << "case: " << c.expected;
    }
}

}  // namespace
}  // namespace tavrix::cli
