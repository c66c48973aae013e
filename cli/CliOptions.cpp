// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/CliOptions.h"

#include <algorithm>
#include <array>

namespace tavrix::cli {
namespace {

struct CommandSyntax {
    std::string_view word;
    CliCommand command;
    std::size_t operandCount;
    std::string_view usage;
};

constexpr std::array<CommandSyntax, 8> kCommands = {{
    {"list", CliCommand::List, 0, "list"},
    {"identify", CliCommand::Identify, 0, "identify"},
    {"pull", CliCommand::Pull, 1, "pull FILE.cus [--base FILE.cus]"},
    {"push", CliCommand::Push, 1, "push FILE.cus [--verify]"},
    {"reset", CliCommand::Reset, 0, "reset [--yes]"},
    {"show", CliCommand::Show, 1, "show FILE.cus [--json]"},
    {"diff", CliCommand::Diff, 2, "diff A B (a preset file or \"device\" on either side)"},
    {"check", CliCommand::Check, 1, "check FILE.cus"},
}};

const CommandSyntax* CommandNamed(std::string_view word) {
    for (const CommandSyntax& syntax : kCommands) {
        if (syntax.word == word) return &syntax;
    }
    return nullptr;
}

const CommandSyntax& SyntaxOf(CliCommand command) {
    for (const CommandSyntax& syntax : kCommands) {
        if (syntax.command == command) return syntax;
    }
    return kCommands.front();
}

std::optional<midi::MidiBackend> BackendNamed(std::string_view name) {
    for (auto backend : {midi::MidiBackend::Alsa, midi::MidiBackend::Jack, midi::MidiBackend::WinMm,
                         midi::MidiBackend::Virtual}) {
        if (midi::MidiBackendName(backend) == name) return backend;
    }
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The options that belong to one command, with the command they belong to.
struct CommandOption {
    std::string_view name;
    CliCommand command;
};
constexpr std::array<CommandOption, 4> kCommandOptions = {{
    {"--json", CliCommand::Show},
    {"--verify", CliCommand::Push},
    {"--yes", CliCommand::Reset},
    {"--base", CliCommand::Pull},
}};

// Walks the arguments once; a value-taking option consumes the next argument.
class Parser {
  public:
    explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    std::variant<CliOptions, UsageError> Run() {
        for (index_ = 0; index_ < arguments_.size(); ++index_) {
            if (auto error = Take(arguments_[index_])) return *error;
        }
        if (options_.showHelp || options_.showVersion) return options_;
        return Finished();
    }

  private:
    std::optional<UsageError> Take(std::string_view argument) {
        if (argument == "--help" || argument == "-h") {
            options_.showHelp = true;
            return std::nullopt;
        }
        if (argument == "--version" || argument == "-V") {
            options_.showVersion = true;
            return std::nullopt;
        }
        if (argument == "--json") return Flag(argument, options_.json);
        if (argument == "--verify") return Flag(argument, options_.verify);
        if (argument == "--yes" || argument == "-y") return Flag("--yes", options_.yes);
        if (argument == "--midi" || argument.starts_with("--midi=")) return Midi(argument);
        if (argument == "--base" || argument.starts_with("--base=")) return Base(argument);
        if (argument.size() > 1 && argument.front() == '-') {
            return UsageError{"unknown option " + Quoted(argument) + "; see --help"};
        }
        return Word(argument);
    }

    std::optional<UsageError> Flag(std::string_view name, bool& flag) {
        used_.push_back(name);
        flag = true;
        return std::nullopt;
    }

    // The value of "--name VALUE" or "--name=VALUE".
    std::variant<std::string_view, UsageError> ValueOf(std::string_view argument,
                                                       std::string_view name,
                                                       std::string_view wanted) {
        if (argument.size() > name.size()) return argument.substr(name.size() + 1);
        if (index_ + 1 == arguments_.size()) {
            return UsageError{std::string(name) + " needs a value: " + std::string(wanted)};
        }
        return arguments_[++index_];
    }

    std::optional<UsageError> Midi(std::string_view argument) {
        const auto value = ValueOf(argument, "--midi", "alsa, jack, winmm or virtual");
        if (const auto* error = std::get_if<UsageError>(&value)) return *error;
        const std::string_view name = std::get<std::string_view>(value);
        options_.midi = BackendNamed(name);
        if (!options_.midi) {
            return UsageError{"--midi takes alsa, jack, winmm or virtual, not " + Quoted(name)};
        }
        return std::nullopt;
    }

    std::optional<UsageError> Base(std::string_view argument) {
        const auto value = ValueOf(argument, "--base", "a preset file");
        if (const auto* error = std::get_if<UsageError>(&value)) return *error;
        const std::string_view path = std::get<std::string_view>(value);
        if (path.empty()) return UsageError{"--base needs a preset file"};
        used_.push_back("--base");
        options_.base = std::string(path);
        return std::nullopt;
    }

    std::optional<UsageError> Word(std::string_view word) {
        if (options_.command != CliCommand::None) {
            options_.operands.emplace_back(word);
            return std::nullopt;
        }
        const CommandSyntax* syntax = CommandNamed(word);
        if (syntax == nullptr) {
            return UsageError{"unknown command " + Quoted(word) + "; see --help"};
        }
        options_.command = syntax->command;
        return std::nullopt;
    }

    std::variant<CliOptions, UsageError> Finished() const {
        if (options_.command == CliCommand::None) {
            return UsageError{"no command given; see --help"};
        }
        const CommandSyntax& syntax = SyntaxOf(options_.command);
        if (options_.operands.size() != syntax.operandCount) {
            return UsageError{"usage: tavrix-q7-cli " + std::string(syntax.usage)};
        }
        for (const CommandOption& option : kCommandOptions) {
            const bool given = std::find(used_.begin(), used_.end(), option.name) != used_.end();
            if (given && option.command != options_.command) {
                return UsageError{std::string(option.name) + " belongs to " +
                                  std::string(SyntaxOf(option.command).word) + ", not to " +
                                  std::string(syntax.word)};
            }
        }
        return options_;
    }

    std::span<const std::string_view> arguments_;
    std::size_t index_ = 0;
    CliOptions options_;
    std::vector<std::string_view> used_;
};

}  // namespace

std::variant<CliOptions, UsageError> ParseCliOptions(std::span<const std::string_view> arguments) {
    return Parser(arguments).Run();
}

std::string CliUsage() {
    return "Usage: tavrix-q7-cli [--midi alsa|jack|winmm|virtual] COMMAND [ARGUMENTS]\n"
           "\n"
           "The Tavrix-Q7 pad controller and its preset files (*.cus) from the command line,\n"
           "on the same code as the editor.\n"
           "\n"
           "Commands on the device:\n"
           "  list                      the MIDI ports; marks the device's and the\n"
           "                            synthesizer's as discovery finds them\n"
           "  identify                  finds the device as the editor does and prints its\n"
           "                            port and firmware version\n"
           "  pull FILE.cus [--base B]  SYNC TO PC: writes the device's table to FILE; the\n"
           "                            fields the dump does not carry (names, the pads'\n"
           "                            types and channels, ...) come from the factory table\n"
           "                            or from the preset file B\n"
           "  push FILE.cus [--verify]  SYNC TO FW: sends FILE's table and waits for the\n"
           "                            device's acknowledgement; --verify then reads the\n"
           "                            table back and names every field that differs\n"
           "  reset [--yes]             RESET: sends the factory table; asks first on a\n"
           "                            terminal unless --yes is given\n"
           "\n"
           "Commands on preset files:\n"
           "  show FILE.cus [--json]    the table as the editor's window shows it\n"
           "  diff A B                  the fields in which two tables differ; A or B may\n"
           "                            be the word \"device\" for the device's table\n"
           "  check FILE.cus            what the editor would change or refuse on loading\n"
           "\n"
           "Options:\n"
           "  --midi alsa|jack|winmm|virtual\n"
           "                            the MIDI system; without it the choice is the\n"
           "                            editor's: TAVRIX_Q7_MIDI, else ALSA when its\n"
           "                            sequencer exists, else JACK when a server runs,\n"
           "                            else the built-in virtual device (on Windows:\n"
           "                            TAVRIX_Q7_MIDI, else WinMM)\n"
           "  -y, --yes                 reset without asking\n"
           "  -h, --help                this text\n"
           "  -V, --version             the program's version\n"
           "\n"
           "Exit status:\n"
           "  0  done; diff found no difference, check nothing to report\n"
           "  1  no device answered, the device did not acknowledge or send its table, a\n"
           "     field read back differs, diff found differences, check found something,\n"
           "     a file cannot be read or written, or the MIDI system cannot be reached;\n"
           "     the reason is on standard error\n"
           "  2  a command line that cannot run (reset without a terminal also needs --yes)\n";
}

}  // namespace tavrix::cli
