// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/SimulatorCommand.h"

#include <gtest/gtest.h>

namespace tavrix::simulator {

// Commands compare by their fields, so that a table can state what each line means.
bool operator==(const NoCommand&, const NoCommand&) {
    // These operators stand in the namespace of the command types, outside the unnamed one below,
    // so that argument-dependent lookup also finds them from inside library templates.
    return true;
}
bool operator==(const PadHit& a, const PadHit& b) {
    return a.control == b.control && a.velocity == b.velocity;
}
bool operator==(const KnobTurn& a, const KnobTurn& b) {
    return a.knob == b.knob && a.value == b.value;
}
bool operator==(const SliderMove& a, const SliderMove& b) {
    return a.value == b.value;
}
bool operator==(const SetFirmwareVersion& a, const SetFirmwareVersion& b) {
    return a.major == b.major && a.minor == b.minor;
}
bool operator==(const SetSilent& a, const SetSilent& b) {
    return a.silent == b.silent;
}
bool operator==(const KeepField& a, const KeepField& b) {
    // Settles the cases where a side is empty before anything is dereferenced: two empty sides are
    // equal, and "keep off" against "keep 17 Value" compares false with true and so differs.
    if (!a.kept || !b.kept) return a.kept.has_value() == b.kept.has_value();
    // The block byte is compared too, so a command with the right control and field but the wrong
    // place in the dump still fails.
    return a.kept->control == b.kept->control && a.kept->field == b.kept->field &&
           a.kept->blockByte == b.kept->blockByte;
}
bool operator==(const ShowHelp&, const ShowHelp&) {
    return true;
}
bool operator==(const Quit&, const Quit&) {
    return true;
}

namespace {

struct GoodLine {
    const char* line;
    SimulatorCommand expected;
};

TEST(SimulatorCommand, ParsesEveryCommandWithItsArguments) {
    // Pads count through both banks, A1 to A8 as 1 to 8 and B1 to B8 as 9 to 16, and a pad without
    // a velocity gets 100. The digits after the point of a version are a number of their own: 2.07
    // is major 2, minor 7. For "keep 18 datatype", the pads fill bytes 0 to 15, the slider 16 to
    // 18 and knob 1, which is control 18, 19 to 21, so its type is byte 21.
    const GoodLine cases[] = {
        {"pad A3 100", PadHit{3, 100}},
        {"pad A1 1", PadHit{1, 1}},
        {"pad B1 127", PadHit{9, 127}},
        {"pad b8 5", PadHit{16, 5}},
        {"pad A8", PadHit{8, 100}},
        {"PAD a2 64", PadHit{2, 64}},
        {"  pad\tA4   90  ", PadHit{4, 90}},
        {"pad A5 100\r", PadHit{5, 100}},
        {"knob 1 0", KnobTurn{1, 0}},
        {"knob 4 127", KnobTurn{4, 127}},
        {"slider 90", SliderMove{90}},
        {"slider 0", SliderMove{0}},
        {"version 2.07", SetFirmwareVersion{2, 7}},
        {"version 0.05", SetFirmwareVersion{0, 5}},
        {"version 127.99", SetFirmwareVersion{127, 99}},
        {"silent on", SetSilent{true}},
        {"silent OFF", SetSilent{false}},
        // The dump carries the pads' values first, then value, channel and type of the
        // slider and each knob, then the global settings.
        {"keep 1 Value", KeepField{KeepField::Field{1, RecordField::Value, 0}}},
        {"keep 17 Value", KeepField{KeepField::Field{17, RecordField::Value, 16}}},
        {"keep 18 datatype", KeepField{KeepField::Field{18, RecordField::DataType, 21}}},
        {"KEEP 1 KeyChannel", KeepField{KeepField::Field{1, RecordField::KeyChannel, 38}}},
        {"keep off", KeepField{}},
        {"help", ShowHelp{}},
        {"quit", Quit{}},
        {"exit", Quit{}},
        {"", NoCommand{}},
        {"   \t ", NoCommand{}},
    };
    for (const GoodLine& c : cases) {
        const ParsedCommand parsed = ParseSimulatorCommand(c.line);
        const auto* command = std::get_if<SimulatorCommand>(&parsed);
        // The message is built only on failure, when the result does hold a CommandError, so
        // std::get cannot throw here. The assertion also ends the test before the null pointer
        // would be dereferenced below.
        ASSERT_NE(command, nullptr) << c.line << ": " << std::get<CommandError>(parsed).message;
        EXPECT_EQ(*command, c.expected) << c.line;
    }
}

struct BadLine {
    const char* line;
    const char* mentions;  // a word the message must contain, so the user knows what to fix
};

TEST(SimulatorCommand, RefusesBadLinesWithOneLineThatNamesTheFault) {
    // The numbers sit just outside each range: velocity starts at 1, while knob and slider values
    // start at 0. A number too large for 32 bits must be refused like any other, not wrapped into
    // range, and "-0" is refused although it equals zero. Control 22 is the first past 16 pads,
    // the slider and 4 knobs. "does not carry" is for a known control and a known field that have
    // no byte in the dump, unlike "no field" for an unknown name.
    const BadLine cases[] = {
        {"bang", "unknown command \"bang\""},
        {"pad", "usage: pad"},
        {"pad A3 100 7", "usage: pad"},
        {"pad C3 100", "no pad \"C3\""},
        {"pad A0 100", "no pad \"A0\""},
        {"pad A9 100", "no pad \"A9\""},
        {"pad A 100", "no pad \"A\""},
        {"pad A3x 100", "no pad \"A3x\""},
        {"pad A3 0", "velocity must be 1..127"},
        {"pad A3 128", "velocity must be 1..127"},
        {"pad A3 -5", "velocity must be 1..127"},
        {"pad A3 loud", "velocity must be 1..127"},
        {"knob 0 64", "no knob \"0\""},
        {"knob 5 64", "no knob \"5\""},
        {"knob 2", "usage: knob"},
        {"knob 2 128", "value must be 0..127"},
        {"knob 2 6.5", "value must be 0..127"},
        {"slider", "usage: slider"},
        {"slider 200", "value must be 0..127"},
        {"slider 99999999999", "value must be 0..127"},
        {"slider -0", "value must be 0..127"},
        {"version 2", "\"2\" is not MAJOR.MM"},
        {"version 2.7", "\"2.7\" is not MAJOR.MM"},
        {"version 2.075", "\"2.075\" is not MAJOR.MM"},
        {"version 128.00", "\"128.00\" is not MAJOR.MM"},
        {"version .07", "\".07\" is not MAJOR.MM"},
        {"version 2.x7", "\"2.x7\" is not MAJOR.MM"},
        {"version", "usage: version"},
        {"silent maybe", "say on or off"},
        {"silent", "usage: silent"},
        {"keep", "usage: keep"},
        {"keep 17", "usage: keep"},
        {"keep 0 Value", "no control \"0\""},
        {"keep 22 Value", "no control \"22\""},
        {"keep 17 Volume", "no field \"Volume\""},
        {"keep 3 Channel", "does not carry control 3 (A|PAD3) Channel"},
        {"keep 2 ARPMode", "does not carry control 2 (A|PAD2) ARPMode"},
        {"keep 5 ParaName", "does not carry control 5 (A|PAD5) ParaName"},
        {"keep 17 Disabled", "does not carry control 17 (Slider) Disabled"},
        {"help me", "help takes no arguments"},
        {"quit now", "quit takes no arguments"},
    };
    for (const BadLine& c : cases) {
        const ParsedCommand parsed = ParseSimulatorCommand(c.line);
        const auto* error = std::get_if<CommandError>(&parsed);
        ASSERT_NE(error, nullptr) << c.line << " was accepted";
        // Only a part of the message is compared, so the wording around it may change without
        // touching the table.
        EXPECT_NE(error->message.find(c.mentions), std::string::npos)
            << c.line << " -> " << error->message;
        EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
    }
}

TEST(SimulatorCommand, ErrorsQuoteOnlyTheStartOfALongWord) {
    // Without a blank in it this is one word, and where a number is expected it is also far too
    // large.
    const std::string blob(3000, '7');
    // Behind "bang" the plain letters end one byte short of the limit, so the first two-byte
    // character straddles it.
    const std::string accented = std::string(kMaxQuotedBytes - 5, 'a') + "\xC3\xA9\xC3\xA9";
    const std::string lines[] = {blob,
                                 "pad " + blob,
                                 "pad A1 " + blob,
                                 "knob " + blob + " 1",
                                 "knob 1 " + blob,
                                 "slider " + blob,
                                 "version " + blob,
                                 "silent " + blob,
                                 "bang" + accented};
    for (const std::string& line : lines) {
        // Names the failing line by its first 12 bytes, as the whole line could fill the test
        // output with 3000 digits.
        SCOPED_TRACE(line.substr(0, 12));
        const ParsedCommand parsed = ParseSimulatorCommand(line);
        const auto* error = std::get_if<CommandError>(&parsed);
        ASSERT_NE(error, nullptr);
        // The 100 bytes leave room for the fixed words around the quoted part.
        EXPECT_LE(error->message.size(), kMaxQuotedBytes + 100) << error->message;
        EXPECT_NE(error->message.find("...\""), std::string::npos) << error->message;
    }
    const ParsedCommand cut = ParseSimulatorCommand("bang" + accented);
    // With a limit of 32 bytes, "bang" and 27 letters make 31; the next character would need bytes
    // 32 and 33, so it is dropped whole and the quote stays valid UTF-8.
    EXPECT_NE(std::get<CommandError>(cut).message.find("\"bang" + accented.substr(0, 27) + "...\""),
              std::string::npos)
        << "cut before a character, not inside it";

    // This line has 3004 bytes, less than the limit the message names: the function words the
    // refusal for the line it is given and does not measure it.
    const std::string refusal = LineTooLongError("pad " + blob).message;
    EXPECT_NE(refusal.find("longer than 4096 bytes"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("\"pad 777"), std::string::npos) << refusal;
    EXPECT_LE(refusal.size(), kMaxQuotedBytes + 100) << refusal;
}

TEST(SimulatorCommand, HelpNamesEveryCommand) {
    const std::string_view help = SimulatorCommandHelp();
    // The blank after a word asks for a command followed by its argument; help and quit take none.
    for (const char* word : {"pad ", "knob ", "slider ", "version ", "silent ", "help", "quit"}) {
        EXPECT_NE(help.find(word), std::string_view::npos) << word;
    }
}

}  // namespace
}  // namespace tavrix::simulator
