/*
 * Turns the command line into options or a single error message, and builds the help text. Parsing
 * goes left to right and stops at the first bad argument; it prints nothing and leaves acting on
 * showHelp to the caller.
 */
#include "tools/SimulatorOptions.h"

#include "tools/SimulatorCommand.h"

namespace tavrix::tools {
namespace {

// Matches exactly and in lower case: "JACK" gives no backend, which the parser reports as an
// error.
std::optional<midi::MidiBackend> SystemBackendNamed(std::string_view name) {
    if (name == "jack") return midi::MidiBackend::Jack;
    if (name == "alsa") return midi::MidiBackend::Alsa;
    return std::nullopt;
}

}  // namespace

std::variant<SimulatorOptions, OptionsError> ParseSimulatorOptions(
    std::span<const std::string_view> arguments) {
    SimulatorOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad argument behind --help still yields an error.
            options.showHelp = true;
            continue;
        }
        std::string_view value;
        if (argument == "--midi") {
            if (i + 1 == arguments.size())
                return OptionsError{"--midi needs a value: jack or alsa"};
            // Takes the next argument whatever it looks like and skips it in the loop: "--midi
            // --help" is refused because "--help" names no backend.
            value = arguments[++i];
        } else if (argument.starts_with("--midi=")) {
            // The prefix has 7 characters, so "--midi=jack" leaves "jack"; a bare "--midi=" leaves
            // an empty value, refused below.
            value = argument.substr(7);
        } else {
            return OptionsError{"unknown option \"" + std::string(argument) + "\"; see --help"};
        }
        // A repeated --midi overwrites the earlier choice. The field stays empty in a successful
        // result only when the option was never given.
        options.midi = SystemBackendNamed(value);
        if (!options.midi) {
            return OptionsError{"--midi takes jack or alsa, not \"" + std::string(value) + "\""};
        }
    }
    return options;
}

std::string SimulatorUsage() {
    return "Usage: tavrix-q7-sim [--midi jack|alsa] [--help]\n"
           "\n"
           "Plays a Tavrix-Q7 pad controller on the system's MIDI, so that the editor can be\n"
           "tried without the device. It registers an input and an output port named\n"
           "\"Tavrix-Q7\", answers the editor's identity request, dump request and parameter\n"
           "dump as the device does, and prints every message it receives (in) and sends (out)\n"
           "on one line with the time and the bytes in hex.\n"
           "\n"
           "Options:\n"
           "  --midi jack|alsa  the MIDI system; without it the simulator chooses as the\n"
           "                    editor does: the environment variable TAVRIX_Q7_MIDI (jack or\n"
           "                    alsa), else ALSA when its sequencer exists, else JACK when a\n"
           "                    server runs\n"
           "  -h, --help        this text\n"
           "\n"
           "Commands, one a line on standard input:\n" +
           std::string(SimulatorCommandHelp()) +
           "\n"
           "A bad command is refused with a one-line message and changes nothing. The\n"
           "simulator closes its ports and exits at end of input, on quit and on Ctrl+C.\n";
}

}  // namespace tavrix::tools
