// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/SimulatorOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrix::simulator {
namespace {

using midi::MidiBackend;

// Checks how command-line arguments, without the program's name, become either SimulatorOptions or
// an OptionsError. Parse takes a vector so that a test can write its arguments as a braced list.
// Accepted and refused argument lists have a table each, and the remaining tests cover the version
// text, the "--" separator and the usage text.
std::variant<SimulatorOptions, OptionsError> Parse(std::vector<std::string_view> arguments) {
    return ParseSimulatorOptions(arguments);
}

TEST(SimulatorOptions, AcceptsTheMidiChoiceAndHelp) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool help;
        std::optional<MidiBackend> midi;
        // Rows that leave this out expect the default, so they also check that the names stay Own
        // unless asked for.
        PortNaming names = PortNaming::Own;
    };
    // An option's value may follow as its own argument or after "=". Help wins over the rest: with
    // "-h --midi alsa" the MIDI choice stays empty.
    const Case cases[] = {
        {{}, false, std::nullopt},
        {{"--midi", "jack"}, false, MidiBackend::Jack},
        {{"--midi=alsa"}, false, MidiBackend::Alsa},
        {{"--help"}, true, std::nullopt},
        {{"-h", "--midi", "alsa"}, true, std::nullopt},
        {{"--names", "own", "--midi", "alsa"}, false, MidiBackend::Alsa},
        // A bridge's names are JACK's: they choose JACK.
        {{"--names", "a2j"}, false, MidiBackend::Jack, PortNaming::A2jmidid},
        {{"--midi", "jack", "--names=pipewire"}, false, MidiBackend::Jack, PortNaming::PipeWire},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.arguments);
        const auto* options = std::get_if<SimulatorOptions>(&parsed);
        // Stops before the null pointer is used; the error text is read only on failure, when the
        // variant holds it.
        ASSERT_NE(options, nullptr) << std::get<OptionsError>(parsed).message;
        EXPECT_EQ(options->showHelp, c.help);
        EXPECT_EQ(options->midi, c.midi);
        EXPECT_EQ(options->names, c.names);
    }
}

TEST(SimulatorOptions, VersionAndTheEndOfOptions) {
    const auto version = Parse({"--version"});
    ASSERT_TRUE(std::holds_alternative<SimulatorOptions>(version));
    EXPECT_TRUE(std::get<SimulatorOptions>(version).showVersion);
    // The literals around TAVRIX_VERSION are joined at compile time, so the macro has to be a
    // string literal itself.
    EXPECT_EQ(SimulatorVersion(), "tavrix-q7-sim " TAVRIX_VERSION "\n");

    // A "--" with nothing after it changes nothing.
    const auto ended = Parse({"--midi", "jack", "--"});
    ASSERT_TRUE(std::holds_alternative<SimulatorOptions>(ended));
    EXPECT_EQ(std::get<SimulatorOptions>(ended).midi, MidiBackend::Jack);
    // After "--" an option is an argument, and the simulator takes none.
    const auto operand = Parse({"--", "--midi"});
    ASSERT_TRUE(std::holds_alternative<OptionsError>(operand));
    EXPECT_NE(std::get<OptionsError>(operand).message.find("--midi"), std::string::npos);
}

TEST(SimulatorOptions, RefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* mentions;
    };
    // Values are matched with their case, so "PipeWire" is refused where "pipewire" is accepted.
    // In the last row each option is valid alone; the pair is refused because a2j names exist only
    // under JACK.
    const Case cases[] = {
        {{"--midi"}, "--midi: 1 required"},
        {{"--midi", "virtual"}, "--midi: virtual not in {jack,alsa}"},
        {{"--midi=winmm"}, "--midi: winmm not in {jack,alsa}"},
        {{"--verbose"}, "not expected: --verbose"},
        {{"jack"}, "not expected: jack"},
        {{"--names"}, "--names: 1 required"},
        {{"--names", "PipeWire"}, "--names: PipeWire not in {own,a2j,pipewire}"},
        {{"--names=a2j", "--midi", "alsa"}, "names under JACK"},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.arguments);
        const auto* error = std::get_if<OptionsError>(&parsed);
        ASSERT_NE(error, nullptr) << c.mentions;
        EXPECT_NE(error->message.find(c.mentions), std::string::npos) << error->message;
    }
}

TEST(SimulatorOptions, UsageExplainsOptionsCommandsAndTheEnvironment) {
    const std::string usage = SimulatorUsage();
    for (const char* word :
         {"--midi jack|alsa", "--names own|a2j|pipewire", "--version", "TAVRIX_Q7_MIDI",
          "\"Tavrix-Q7\"", "pad A1..A8", "silent on|off", "end of input", "Ctrl+C"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace tavrix::simulator
