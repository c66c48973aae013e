// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavrix::simulator {

// One line the user typed, without its newline. A line longer than kMaxCommandLineBytes is
// not kept whole: tooLong is set and text holds only its start.
struct CommandLine {
    std::string_view text;
    bool tooLong = false;
};

// Splits what standard input delivers into command lines, in time linear in the bytes that
// arrive and with at most kMaxCommandLineBytes of an unfinished line held: the bytes of an
// overlong line past the cap are dropped as they come, up to its newline.
class CommandLineReader {
  public:
    // Called once for each line; returns false to stop reading.
    using Handler = std::function<bool(const CommandLine&)>;

    // Hands on each line that bytes completes. False when the handler asked to stop; what
    // follows that line is then dropped.
    bool Feed(std::string_view bytes, const Handler& handle);

    // End of input: an unfinished line counts as a last line.
    bool Finish(const Handler& handle);

  private:
    void Keep(std::string_view part);
    bool Deliver(const Handler& handle);

    std::string pending_;
    bool tooLong_ = false;
};

}  // namespace tavrix::simulator
