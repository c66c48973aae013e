// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/SimulatorCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "device/ParameterBlock.h"

namespace tavrix::simulator {
namespace {

// Turns one typed line into a SimulatorCommand or a CommandError, keeping no state between lines
// and touching neither the device nor the ports. ParseSimulatorCommand splits the line into words,
// lowers the first and passes the whole list to the parser for that keyword. That parser checks
// the number of words before it reads its arguments, and answers with a filled command or a
// refusal. The words are views into the caller's line, so that text has to outlive the parse,
// while an error owns its message.
constexpr uint8_t kDefaultVelocity = 100;

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        // The carriage return is a separator too, so a line ending in CR LF leaves none on its
        // last word.
        const std::size_t start = line.find_first_not_of(" \t\r", pos);
        // Trailing separators end the search without adding an empty word. ParsePad relies on this
        // when it takes the front of a word.
        if (start == std::string_view::npos) break;
        // The last word may have no separator after it; find_first_of then returns npos, which min
        // turns into the end of the line.
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

std::string Lower(std::string_view word) {
    std::string lower(word);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A plain decimal number in [low, high]: digits only, no sign, nothing after them.
std::optional<int> NumberIn(std::string_view word, int low, int high) {
    // Four characters cannot overflow an int. Leading zeros count towards the limit: "0064" gives
    // 64, "00064" is refused.
    if (word.empty() || word.size() > 4) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops quietly at the first non-digit, so "12x" shows only as an end that falls
    // short. It also accepts a minus sign, and "-0" would pass a range starting at 0 without the
    // test of the first character.
    if (error != std::errc{} || end != word.data() + word.size() || word.front() == '-') {
        return std::nullopt;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

CommandError Refuse(std::string message) {
    return CommandError{std::move(message)};
}

bool IsUtf8Continuation(char c) {
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx: 0xA9 & 0xC0 is 0x80, while a lead
    // byte such as 0xC3 gives 0xC0.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The word in double quotes; a word longer than kMaxQuotedBytes is cut before the character
// that would cross the limit and ends in "...".
std::string Quoted(std::string_view word) {
    if (word.size() <= kMaxQuotedBytes) return "\"" + std::string(word) + "\"";
    // The word is longer than the limit here, so word[cut] exists. It is the first byte left out;
    // if it continues a character, the cut moves back to that character's lead byte. With a
    // two-byte character at 31 and 32, the cut goes from 32 to 31 and the character is dropped
    // whole.
    std::size_t cut = kMaxQuotedBytes;
    while (cut > 0 && IsUtf8Continuation(word[cut])) --cut;
    return "\"" + std::string(word.substr(0, cut)) + "...\"";
}

ParsedCommand WrongArgumentCount(std::string_view usage) {
    return Refuse("usage: " + std::string(usage));
}

ParsedCommand ParsePad(const std::vector<std::string_view>& words) {
    if (words.size() < 2 || words.size() > 3)
        return WrongArgumentCount("pad A1..A8|B1..B8 [1..127]");
    const std::string_view name = words[1];
    const char bank = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    // A bare "A" leaves an empty rest, which NumberIn refuses, so it ends in the same message as
    // an unknown bank.
    const std::optional<int> number = NumberIn(name.substr(1), 1, 8);
    if ((bank != 'A' && bank != 'B') || !number) {
        return Refuse("pad: no pad " + Quoted(name) + "; pads are A1..A8 and B1..B8");
    }
    uint8_t velocity = kDefaultVelocity;
    if (words.size() == 3) {
        const std::optional<int> v = NumberIn(words[2], 1, 127);
        if (!v) return Refuse("pad: velocity must be 1..127, not " + Quoted(words[2]));
        velocity = static_cast<uint8_t>(*v);
    }
    // Bank B follows bank A in the control numbers: A3 is control 3, B3 is 8 + 3 = 11.
    return SimulatorCommand{PadHit{(bank == 'A' ? 0 : 8) + *number, velocity}};
}

ParsedCommand ParseKnob(const std::vector<std::string_view>& words) {
    if (words.size() != 3) return WrongArgumentCount("knob 1..4 0..127");
    const std::optional<int> knob = NumberIn(words[1], 1, 4);
    if (!knob) return Refuse("knob: no knob " + Quoted(words[1]) + "; knobs are 1..4");
    const std::optional<int> value = NumberIn(words[2], 0, 127);
    if (!value) return Refuse("knob: value must be 0..127, not " + Quoted(words[2]));
    return SimulatorCommand{KnobTurn{*knob, static_cast<uint8_t>(*value)}};
}

ParsedCommand ParseSlider(const std::vector<std::string_view>& words) {
    if (words.size() != 2) return WrongArgumentCount("slider 0..127");
    const std::optional<int> value = NumberIn(words[1], 0, 127);
    if (!value) return Refuse("slider: value must be 0..127, not " + Quoted(words[1]));
    return SimulatorCommand{SliderMove{static_cast<uint8_t>(*value)}};
}

// "M.mm": the editor shows minor + 100 * major with two decimals, so the minor part takes
// exactly two digits; "2.7" would be ambiguous between 2.07 and 2.70.
ParsedCommand ParseVersion(const std::vector<std::string_view>& words) {
    if (words.size() != 2) return WrongArgumentCount("version MAJOR.MM (e.g. 2.07)");
    const std::string_view text = words[1];
    const std::size_t dot = text.find('.');
    // Without a dot there is neither part, and the text is refused below. "2.07" splits into "2"
    // and "07", giving 2 and 7; "2.0.7" leaves "0.7" after the first dot, which is three
    // characters and fails the length test.
    const std::optional<int> major =
        dot == std::string_view::npos ? std::nullopt : NumberIn(text.substr(0, dot), 0, 127);
    const std::string_view minorText =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    const std::optional<int> minor =
        minorText.size() == 2 ? NumberIn(minorText, 0, 99) : std::nullopt;
    if (!major || !minor) {
        return Refuse("version: " + Quoted(text) +
                      " is not MAJOR.MM with MAJOR 0..127 and two digits after the dot");
    }
    return SimulatorCommand{
        SetFirmwareVersion{static_cast<uint8_t>(*major), static_cast<uint8_t>(*minor)}};
}

ParsedCommand ParseSilent(const std::vector<std::string_view>& words) {
    if (words.size() != 2) return WrongArgumentCount("silent on|off");
    // The comparison uses the lowered copy; the refusal quotes the word as it was typed.
    const std::string state = Lower(words[1]);
    if (state == "on") return SimulatorCommand{SetSilent{true}};
    if (state == "off") return SimulatorCommand{SetSilent{false}};
    return Refuse("silent: say on or off, not " + Quoted(words[1]));
}

// The data byte of the dump that carries the field: the one byte that changes when only that
// field of a table does.
std::optional<std::size_t> BlockByteCarrying(int control, RecordField field) {
    if (IsNameField(field)) return std::nullopt;
    ParaTable table;
    // Probes the encoder instead of keeping a second layout table: one field is set to 1 and the
    // first non-zero byte is taken as its place. This holds as long as a default table encodes to
    // zero bytes. If no byte changes, the dump does not carry the field.
    NumericField(table[control], field) = 1;
    const ParameterBlock block = ParameterBlockFromTable(table);
    for (std::size_t i = 0; i < block.bytes.size(); ++i) {
        if (block.bytes[i] != 0) return i;
    }
    return std::nullopt;
}

ParsedCommand ParseKeep(const std::vector<std::string_view>& words) {
    // Handled before the count check, because "off" makes two words where setting a field takes
    // three. An empty KeepField is what ends the keeping.
    if (words.size() == 2 && Lower(words[1]) == "off") return SimulatorCommand{KeepField{}};
    if (words.size() != 3)
        return WrongArgumentCount("keep 1..21 FIELD (e.g. keep 17 Value) | keep off");
    // The range check has to precede BlockByteCarrying, which uses the number as an index into the
    // table. The texts here spell out 21, so a change of kControlCount must reach them as well.
    const std::optional<int> control = NumberIn(words[1], 1, kControlCount);
    if (!control) return Refuse("keep: no control " + Quoted(words[1]) + "; controls are 1..21");
    const std::optional<RecordField> field = RecordFieldNamed(words[2]);
    if (!field) return Refuse("keep: no field " + Quoted(words[2]) + " in a control's record");
    const std::optional<std::size_t> byte = BlockByteCarrying(*control, *field);
    if (!byte) {
        return Refuse("keep: the parameter dump does not carry " + FieldLabel(*control, *field));
    }
    return SimulatorCommand{KeepField{KeepField::Field{*control, *field, *byte}}};
}

ParsedCommand ParseWithoutArguments(const std::vector<std::string_view>& words,
                                    SimulatorCommand command) {
    // The command is built by the caller and returned unchanged; words[0] exists because blank
    // lines were answered before the dispatch.
    if (words.size() != 1) return Refuse(Lower(words[0]) + " takes no arguments");
    return command;
}

}  // namespace

CommandError LineTooLongError(std::string_view start) {
    // Quoted shortens the start to kMaxQuotedBytes, so the message stays short however much of the
    // line the caller passes.
    return Refuse("line longer than " + std::to_string(kMaxCommandLineBytes) +
                  " bytes ignored: " + Quoted(start));
}

ParsedCommand ParseSimulatorCommand(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    // Must come before words[0] is read; a blank line has no words.
    if (words.empty()) return SimulatorCommand{NoCommand{}};
    // Just the keyword is lowered here. The arguments go on as typed, so that each refusal can
    // quote them unchanged.
    const std::string keyword = Lower(words[0]);
    if (keyword == "pad") return ParsePad(words);
    if (keyword == "knob") return ParseKnob(words);
    if (keyword == "slider") return ParseSlider(words);
    if (keyword == "version") return ParseVersion(words);
    if (keyword == "silent") return ParseSilent(words);
    if (keyword == "keep") return ParseKeep(words);
    if (keyword == "help") return ParseWithoutArguments(words, ShowHelp{});
    if (keyword == "quit" || keyword == "exit") return ParseWithoutArguments(words, Quit{});
    return Refuse("unknown command " + Quoted(words[0]) + "; type help for the list");
}

std::string_view SimulatorCommandHelp() {
    // SimulatorUsage appends this text to --help as well, and counts on its final newline. A
    // literal backs the view, so it stays valid after the return.
    return "pad A1..A8|B1..B8 [VELOCITY]  hit a pad: note on (velocity 1..127, default 100), "
           "then note off\n"
           "knob 1..4 VALUE               turn a knob to VALUE (0..127)\n"
           "slider VALUE                  move the slider to VALUE (0..127)\n"
           "version MAJOR.MM              firmware version of later identity replies "
           "(e.g. 2.07)\n"
           "silent on|off                 stop or resume answering the editor\n"
           "keep CONTROL FIELD            leave that field (e.g. keep 17 Value) as it is when "
           "later\n"
           "                              dumps arrive, acknowledging them all the same\n"
           "keep off                      store every field of later dumps again\n"
           "help                          this list\n"
           "quit                          close the ports and exit (as does end of input)\n";
}

}  // namespace tavrix::simulator
