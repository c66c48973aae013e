// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <deque>
#include <map>

#ifndef TAVRIX_VERSION
#error "TAVRIX_VERSION must name the program's version"
#endif

namespace tavrix::cli {
namespace {

// The names must match those the --midi check in the constructor accepts: Parse looks the name up
// with at(), outside its try block, so a name the check lets through but this map lacks would
// escape as std::out_of_range.
const std::map<std::string, midi::MidiBackend>& BackendsByName() {
    static const std::map<std::string, midi::MidiBackend> backends = {
        {"alsa", midi::MidiBackend::Alsa},
        {"jack", midi::MidiBackend::Jack},
        {"winmm", midi::MidiBackend::WinMm},
        {"virtual", midi::MidiBackend::Virtual}};
    return backends;
}

constexpr const char* kDescription =
    "The Tavrix-Q7 pad controller and its preset files (*.cus) from the command line, on the "
    "same code as the editor. 'tavrix-q7-cli COMMAND --help' explains one command.";

constexpr const char* kFooter =
    "With a simulator instead of the device, TAVRIX_Q7_USB=present tells discovery that the\n"
    "device is plugged in.\n"
    "\n"
    "Exit status:\n"
    "  0  done; diff found no difference, check nothing to report\n"
    "  1  no device answered, the device did not acknowledge or send its table, a field\n"
    "     read back differs, diff found differences, check found something, push or set\n"
    "     refused a file or a value, a file cannot be read or written, the MIDI system\n"
    "     cannot be reached or standard output cannot be written; the reason is on\n"
    "     standard error\n"
    "  2  a command line that cannot run (reset without a terminal also needs --yes)\n";

// The command line as CLI11 sees it, each option writing into one CliOptions.
class CommandLine {
  public:
    CommandLine() : app_(kDescription, std::string(kCliProgramName)) {
        // CLI11 hands the help flag down to a command when the command is added, so this has to
        // come before AddDeviceCommands and AddFileCommands; otherwise the commands would not get
        // this text.
        app_.set_help_flag("-h,--help", "this text; after a command, that command's");
        app_.set_version_flag("--version", std::string(kCliProgramName) + " " + TAVRIX_VERSION,
                              "the program's version");
        // Exactly one command. Finished relies on it when it takes the front of the list of parsed
        // commands.
        app_.require_subcommand(1);
        app_.add_option("--midi", midiName_,
                        "the MIDI system; without it the choice is the editor's: "
                        "TAVRIX_Q7_MIDI, else ALSA when its sequencer exists, else JACK when "
                        "a server runs, else the built-in virtual device (on Windows: "
                        "TAVRIX_Q7_MIDI, else WinMM)")
            ->check(CLI::IsMember({"alsa", "jack", "winmm", "virtual"}))
            ->option_text("alsa|jack|winmm|virtual");
        AddDeviceCommands();
        AddFileCommands();
        // Set last, so that the commands do not take it as their own.
        app_.footer(kFooter);
    }

    // CLI11 reports everything but a plain success by throwing, and this turns each outcome into
    // one alternative of the variant. Meant to be called once per object: Finished appends to
    // options_.operands, so a second call would add to the operands of the first.
    std::variant<CliOptions, CliAnswer, UsageError> Parse(
        std::span<const std::string_view> arguments) {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        // The order of the handlers matters: the help and version requests derive from
        // CLI::ParseError, so catching that first would turn both into usage errors.
        try {
            app_.parse(std::move(reversed));
        } catch (const CLI::CallForHelp&) {
            // CLI11 delegates to the command already parsed, so "diff --help" prints the help of
            // diff and a lone "--help" the program's.
            return CliAnswer{app_.help()};
        } catch (const CLI::CallForVersion& version) {
            return CliAnswer{std::string(version.what()) + "\n"};
        } catch (const CLI::ParseError& error) {
            // Without a parsed command, CLI11's message would only say that a subcommand is
            // required, so the raw arguments are searched for the word to blame.
            if (app_.get_subcommands().empty()) return NoCommand(arguments);
            return UsageError{std::string(error.what()) + "; see " + HelpCommand()};
        }
        // Left out, --midi leaves options_.midi at its default, and the choice is not made here.
        if (!midiName_.empty()) options_.midi = BackendsByName().at(midiName_);
        return Finished();
    }

  private:
    // The first word that is neither an option nor --midi's value should have been a command.
    static UsageError NoCommand(std::span<const std::string_view> arguments) {
        // For example, "--midi jack frob" skips two words and reports the unknown command "frob",
        // while "--midi=jack" alone runs through the loop and ends as "no command given".
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string_view argument = arguments[i];
            if (argument == "--midi") {
                // Steps over the value, so that "jack" is not taken for a mistyped command. If
                // --midi is the last word, the index passes the end and the loop simply stops.
                ++i;
            } else if (argument == "--") {
                // After "--" the next word counts as the command even if it starts with a dash. A
                // "--" at the very end falls through to "no command given".
                if (i + 1 < arguments.size()) return UnknownCommand(arguments[i + 1]);
            } else if (!argument.starts_with("-")) {
                return UnknownCommand(argument);
            } else if (!argument.starts_with("--midi=")) {
                return UsageError{"unknown option \"" + std::string(argument) + "\"; see " +
                                  std::string(kCliProgramName) + " --help"};
            }
        }
        return UsageError{std::string("no command given; see ") + std::string(kCliProgramName) +
                          " --help"};
    }

    static UsageError UnknownCommand(std::string_view word) {
        return UsageError{"unknown command \"" + std::string(word) + "\"; see " +
                          std::string(kCliProgramName) + " --help"};
    }

    // Registers one command with the parser, which owns the returned object. The details become
    // the footer of the command's own help; without them it gets none.
    CLI::App* Command(const char* name, CliCommand command, const char* description,
                      const char* details = "") {
        CLI::App* sub = app_.add_subcommand(name, description);
        if (*details != '\0') sub->footer(std::string(details) + "\n");
        // Lets options the command does not know go up to the program, so --midi works after the
        // command as well as before it.
        sub->fallthrough();
        // CLI11 runs the callback only for the command that was given, which is how
        // options_.command gets its value.
        sub->callback([this, command] { options_.command = command; });
        return sub;
    }

    // One word of the command's operands, in the order they are added; an optional one may
    // be left out at the end.
    void Operand(CLI::App* sub, const char* name, const char* description, bool required = true) {
        // CLI11 keeps a reference to this string until it parses. A deque does not move its
        // elements when it grows at the end, whereas a vector could leave the earlier operands'
        // references dangling.
        std::string& value = values_.emplace_back();
        CLI::Option* option = sub->add_option(name, value, description);
        if (required) option->required();
        operands_.push_back({sub, option, &value});
    }

    void AddDeviceCommands() {
        CLI::App* list = Command("list", CliCommand::List,
                                 "the MIDI ports, the device's and the synthesizer's marked");
        // The commands with --json all write this one field; they cannot clash, as only one
        // command is accepted per run.
        list->add_flag("--json", options_.json, "the ports as one JSON object");

        CLI::App* identify = Command("identify", CliCommand::Identify,
                                     "find the device; print its port and firmware version");
        identify->add_flag("--json", options_.json, "the answer as one JSON object");

        CLI::App* pull =
            Command("pull", CliCommand::Pull, "SYNC TO PC: write the device's table to FILE",
                    "The fields the dump does not carry (names, the pads' types and channels,\n"
                    "...) come from the factory table or from the preset file --base.");
        Operand(pull, "FILE", "the preset file to write");
        pull->add_option("--base", options_.base, "the preset file the other fields come from")
            ->option_text("FILE");

        CLI::App* push = Command(
            "push", CliCommand::Push, "SYNC TO FW: send FILE's table, wait for the device's ack",
            "A file that is not a preset (not 21 whole records) is refused, and so is one\n"
            "with a field out of range (as check reports it) unless --force is given.");
        Operand(push, "FILE", "the preset file to send");
        push->add_flag("--verify", options_.verify,
                       "then read the table back and name every field that differs");
        push->add_flag("--force", options_.force,
                       "send fields out of range as the editor loads them");

        CLI::App* reset = Command("reset", CliCommand::Reset,
                                  "RESET: send the factory table (asks first on a terminal)");
        reset->add_flag("-y,--yes", options_.yes, "reset without asking");
    }

    void AddFileCommands() {
        CLI::App* show =
            Command("show", CliCommand::Show, "FILE's table as the editor's window shows it");
        Operand(show, "FILE", "a preset file");
        show->add_flag("--json", options_.json, "the table as one JSON object");

        CLI::App* diff = Command("diff", CliCommand::Diff, "the fields in which two tables differ",
                                 "A or B may be the word \"device\" for the device's table.");
        // The parser takes any word here: it neither checks that a file exists nor treats "device"
        // specially.
        Operand(diff, "A", "a preset file or \"device\"");
        Operand(diff, "B", "a preset file or \"device\"");
        diff->add_flag("--json", options_.json, "the differences as one JSON object");

        CLI::App* check = Command("check", CliCommand::Check,
                                  "what the editor would change or refuse on loading FILE");
        Operand(check, "FILE", "a preset file");

        CLI::App* set = Command(
            "set", CliCommand::Set, "change one field of a preset file, saved safely",
            "  set FILE CONTROL FIELD VALUE   CONTROL by number (1..21) or by name as show\n"
            "                                 prints it, FIELD as diff names it (ParaName,\n"
            "                                 NameEditor, DataType, ControlMode, Value,\n"
            "                                 Channel, Disabled)\n"
            "  set FILE --global NAME VALUE   one of the eight global settings, NAME as diff\n"
            "                                 (ARPMode) or show (\"ARP MODE\") names it\n"
            "VALUE is a number as diff prints it, a setting's text as show prints it, or a\n"
            "name; it is held to the bounds that check applies.");
        // Both forms of set share these slots, filled by position. In "set a.cus --global ARPMode
        // 1" the CONTROL slot holds "ARPMode" and the FIELD slot "1", which makes three operands.
        // VALUE therefore has to be optional here, and Finished checks the count.
        Operand(set, "FILE", "the preset file");
        Operand(set, "CONTROL", "the control, or with --global the setting's NAME");
        Operand(set, "FIELD", "the field, or with --global the VALUE");
        Operand(set, "VALUE", "the value (not with --global)", false);
        set->add_flag("--global", options_.global, "change a global setting: FILE NAME VALUE");
        set->add_flag("--dry-run", options_.dryRun, "print the change and write nothing");
    }

    // Runs only after a successful parse, so there is a command to take from the front of the
    // list.
    std::variant<CliOptions, CliAnswer, UsageError> Finished() {
        const CLI::App* given = app_.get_subcommands().front();
        // operands_ lists the operands of every command in the order they were added, so the
        // filter keeps the given command's own, in the order the user typed them. An optional one
        // left out has a count of 0 and adds no empty string.
        for (const Positional& operand : operands_) {
            if (operand.command == given && operand.option->count() > 0) {
                options_.operands.push_back(*operand.value);
            }
        }
        if (options_.command == CliCommand::Set) {
            // CLI11's required flag cannot depend on --global, so the exact number is checked
            // here: three words without --global and four with it both get past the parser and are
            // refused at this point. Fewer than three have already failed there.
            const std::size_t wanted = options_.global ? 3 : 4;
            if (options_.operands.size() != wanted) {
                return UsageError{options_.global
                                      ? "set --global takes FILE NAME VALUE; see " + HelpCommand()
                                      : "set takes FILE CONTROL FIELD VALUE; see " + HelpCommand()};
            }
        }
        return options_;
    }

    // Where the user reads more: the help of the command given, else the program's.
    std::string HelpCommand() const {
        // The parsed commands stay listed after a parse error, so this also works from the handler
        // in Parse: a missing operand of diff points to "diff --help".
        const std::vector<CLI::App*> given = app_.get_subcommands();
        if (given.empty()) return std::string(kCliProgramName) + " --help";
        return std::string(kCliProgramName) + " " + given.front()->get_name() + " --help";
    }

    // Ties an operand's string to its command and option. It owns nothing: the first two pointers
    // lead into app_, the third into values_.
    struct Positional {
        const CLI::App* command;
        const CLI::Option* option;
        const std::string* value;
    };

    // Its options and callbacks refer to the members below and to this object itself, so a
    // CommandLine must stay where it was built.
    CLI::App app_;
    CliOptions options_;
    std::string midiName_;
    std::deque<std::string> values_;  // a place for each operand that stays where it is
    std::vector<Positional> operands_;
};

}  // namespace

// Each call builds a fresh CommandLine, so no flag or operand carries over from an earlier one.
std::variant<CliOptions, CliAnswer, UsageError> ParseCliOptions(
    std::span<const std::string_view> arguments) {
    return CommandLine().Parse(arguments);
}

}  // namespace tavrix::cli
