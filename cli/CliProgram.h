#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace tavrix::cli {

inline constexpr int kExitOk = 0;
// The device did not answer, a field differs, a file cannot be read or written, check found
// something.
inline constexpr int kExitFailure = 1;
// The command line cannot run.
inline constexpr int kExitUsage = 2;

// Where the program talks to its user. inputIsTerminal: questions are asked on in only then.
struct CliConsole {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool inputIsTerminal = false;
};

// The whole program but its main: parses the arguments (after the program's name), runs the
// command, reports errors on console.err as "tavrix-q7-cli: ..." and returns the exit status.
// Lets no exception out.
int RunCli(std::span<const std::string_view> arguments, CliConsole& console);

}  // namespace tavrix::cli
