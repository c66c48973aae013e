// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The simulator's input: any bytes, in pieces of any size, through the line reader into the
// command parser. Properties: one line for each newline (and one for an unfinished end), none
// longer than the cap; every command within its ranges; every error one short line.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/FuzzCheck.h"
#include "simulator/CommandLineReader.h"
#include "simulator/SimulatorCommand.h"

using namespace tavrix;
using namespace tavrix::simulator;

namespace {

// Checks only the bounds written here. A command of a type with no branch falls through to true,
// so a new command with a limited range needs its own branch.
bool WithinRanges(const SimulatorCommand& command) {
    if (const auto* pad = std::get_if<PadHit>(&command)) {
        return pad->control >= 1 && pad->control <= 16 && pad->velocity >= 1 &&
               pad->velocity <= 127;
    }
    if (const auto* knob = std::get_if<KnobTurn>(&command)) {
        return knob->knob >= 1 && knob->knob <= 4 && knob->value <= 127;
    }
    if (const auto* slider = std::get_if<SliderMove>(&command)) return slider->value <= 127;
    if (const auto* version = std::get_if<SetFirmwareVersion>(&command)) {
        return version->major <= 127 && version->minor <= 99;
    }
    return true;
}

// Runs inside the reader's Feed and Finish calls, once for each line they hand over; a broken
// property aborts there.
bool HandleLine(const CommandLine& line) {
    fuzz::Check(line.text.size() <= kMaxCommandLineBytes, "a line is at most the cap");
    fuzz::Check(line.text.find('\n') == std::string_view::npos, "a line holds no newline");
    // An overlong line is not parsed but becomes a CommandError, so its message has to pass the
    // same checks as a parser error.
    const ParsedCommand parsed = line.tooLong ? ParsedCommand{LineTooLongError(line.text)}
                                              : ParseSimulatorCommand(line.text);
    if (const auto* error = std::get_if<CommandError>(&parsed)) {
        // The bound is fixed, so a message cannot grow with the line that caused it.
        fuzz::Check(!error->message.empty() && error->message.size() <= kMaxQuotedBytes + 100,
                    "an error is one short line");
        fuzz::Check(error->message.find('\n') == std::string::npos, "an error is one line");
    } else {
        fuzz::Check(WithinRanges(std::get<SimulatorCommand>(parsed)), "commands within ranges");
    }
    // The result is the same for an error and a command, so a bad line does not end the run.
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // At least 1, since a step of 0 would keep the feeding loop from advancing.
    const auto piece = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    std::size_t lines = 0;
    const CommandLineReader::Handler handle = [&lines](const CommandLine& line) {
        ++lines;
        return HandleLine(line);
    };
    CommandLineReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        // substr shortens the last piece: 10 bytes in pieces of 4 go in as 4, 4 and 2.
        reader.Feed(std::string_view(bytes).substr(at, piece), handle);
    }
    // Must follow the last Feed and precede the count, which includes an end without a newline.
    reader.Finish(handle);
    const auto newlines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    const bool unfinished = !bytes.empty() && bytes.back() != '\n';
    // "a\nb" has one newline and an unfinished end, so 2 lines; "a\n" gives 1, "\n\n" gives 2 and
    // empty input 0.
    fuzz::Check(lines == newlines + (unfinished ? 1 : 0), "one line for each newline");
    return 0;
}
