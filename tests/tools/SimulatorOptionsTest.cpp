/*
 * Checks how the simulator's command line is read. Every argument list goes through Parse, whose
 * result holds either a SimulatorOptions or an OptionsError. The accepted lists are compared field
 * by field, while for the refused ones only a telling part of the message is looked for, so the
 * rest of its wording may change. The usage text is checked in the same loose way.
 */
#include "tools/SimulatorOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrix::tools {
namespace {

using midi::MidiBackend;

std::variant<SimulatorOptions, OptionsError> Parse(std::vector<std::string_view> arguments) {
    return ParseSimulatorOptions(arguments);
}

TEST(SimulatorOptions, AcceptsTheMidiChoiceAndHelp) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool help;
        std::optional<MidiBackend> midi;
    };
    // The last row shows that a help flag does not end the parse: -h comes first, and the --midi
    // after it still sets Alsa.
    const Case cases[] = {
        {{}, false, std::nullopt},
        {{"--midi", "jack"}, false, MidiBackend::Jack},
        {{"--midi=alsa"}, false, MidiBackend::Alsa},
        {{"--help"}, true, std::nullopt},
        {{"-h", "--midi", "alsa"}, true, MidiBackend::Alsa},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.arguments);
        const auto* options = std::get_if<SimulatorOptions>(&parsed);
        // options is null when the list was refused. The assertion then ends the test before the
        // pointer is used, and the error is fetched from the variant only in that case.
        ASSERT_NE(options, nullptr) << std::get<OptionsError>(parsed).message;
        EXPECT_EQ(options->showHelp, c.help);
        EXPECT_EQ(options->midi, c.midi);
    }
}

TEST(SimulatorOptions, RefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* mentions;
    };
    // A bad value is refused in both spellings, "--midi virtual" and "--midi=winmm", and a bare
    // word counts as an unknown option.
    const Case cases[] = {
        {{"--midi"}, "--midi needs a value"},  {{"--midi", "virtual"}, "not \"virtual\""},
        {{"--midi=winmm"}, "not \"winmm\""},   {{"--verbose"}, "unknown option \"--verbose\""},
        {{"jack"}, "unknown option \"jack\""},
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
    for (const char* word : {"--midi jack|alsa", "TAVRIX_Q7_MIDI", "\"Tavrix-Q7\"", "pad A1..A8",
                             "silent on|off", "end of input", "Ctrl+C"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace tavrix::tools
