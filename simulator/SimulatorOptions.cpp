// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/SimulatorOptions.h"

#include <CLI/CLI.hpp>

#include "simulator/SimulatorCommand.h"

#ifndef TAVRIX_VERSION
#error "TAVRIX_VERSION must name the program's version"
#endif

namespace tavrix::simulator {
namespace {

// Turns the program's arguments into SimulatorOptions, or into an OptionsError with a text to
// print. CLI11 fills an OptionParser, whose IsMember checks admit the names that the two lookup
// functions translate into enum values, so the lists and the lookups must change together.
// ParseSimulatorOptions then reconciles the port names with the MIDI system. Help leaves the parse
// as an exception, while --version is an ordinary flag.
std::optional<midi::MidiBackend> SystemBackendNamed(std::string_view name) {
    if (name == "jack") return midi::MidiBackend::Jack;
    if (name == "alsa") return midi::MidiBackend::Alsa;
    return std::nullopt;
}

// The caller dereferences the result untested, so a name added to the IsMember list for --names
// needs a case here.
std::optional<PortNaming> PortNamingNamed(std::string_view name) {
    if (name == "own") return PortNaming::Own;
    if (name == "a2j") return PortNaming::A2jmidid;
    if (name == "pipewire") return PortNaming::PipeWire;
    return std::nullopt;
}

// The options as CLI11 reads them; the texts of --help and --version are the program's own.
struct OptionParser {
    // CLI11 keeps references to the members bound here and writes to them during the parse, so the
    // object must stay in place until the parse is done.
    OptionParser() {
        app.set_help_flag("-h,--help");
        app.add_flag("--version", version);
        app.add_option("--midi", midi)->check(CLI::IsMember({"jack", "alsa"}));
        app.add_option("--names", names)->check(CLI::IsMember({"own", "a2j", "pipewire"}));
    }

    CLI::App app{"", "tavrix-q7-sim"};
    bool version = false;
    // Stays empty when --midi is not given.
    std::string midi;
    // The default goes through PortNamingNamed like a typed name, so it has to be one that
    // function knows.
    std::string names = "own";
};

}  // namespace

std::variant<SimulatorOptions, OptionsError> ParseSimulatorOptions(
    std::span<const std::string_view> arguments) {
    OptionParser line;
    SimulatorOptions options;
    try {
        // CLI11 takes the arguments last first.
        line.app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to stand first; otherwise --help
        // would be reported as an error.
        options.showHelp = true;
        return options;
    } catch (const CLI::ParseError& error) {
        return OptionsError{std::string(error.what()) + "; see --help"};
    }
    options.showVersion = line.version;
    // Left empty, options.midi lets ChooseBackend fall back to the device settings.
    if (!line.midi.empty()) options.midi = SystemBackendNamed(line.midi);
    options.names = *PortNamingNamed(line.names);
    if (options.names != PortNaming::Own) {
        if (options.midi == midi::MidiBackend::Alsa) {
            return OptionsError{
                "--names a2j and pipewire are names under JACK, not with --midi alsa"};
        }
        // Set even when --midi is absent: "--names a2j" alone means JACK. Otherwise ChooseBackend
        // could settle on ALSA, where NamesOn ignores the naming.
        options.midi = midi::MidiBackend::Jack;
    }
    return options;
}

std::string SimulatorVersion() {
    return std::string("tavrix-q7-sim ") + TAVRIX_VERSION + "\n";
}

std::string SimulatorUsage() {
    // The command list is converted to std::string because a string_view cannot be joined to a
    // literal with +.
    return "Usage: tavrix-q7-sim [--midi jack|alsa] [--names own|a2j|pipewire] [--help] "
           "[--version]\n"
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
           "  --names own|a2j|pipewire\n"
           "                    the ports' names: the simulator's own (\"Tavrix-Q7\"), or on JACK\n"
           "                    those a bridge gives the real device: a2jmidid's (\"a2j:Tavrix-Q7\n"
           "                    [24] (capture): Tavrix-Q7 MIDI 1\" and \"... (playback): ...\") "
           "or\n"
           "                    PipeWire's (\"Midi-Bridge:Tavrix-Q7:(capture_0) Tavrix-Q7 MIDI "
           "1\",\n"
           "                    alias \"Tavrix-Q7:Tavrix-Q7 MIDI 1\")\n"
           "  -h, --help        this text\n"
           "  --version         the program's version\n"
           "  --                ends the options; the simulator takes no other arguments\n"
           "\n"
           "Commands, one a line on standard input:\n" +
           std::string(SimulatorCommandHelp()) +
           "\n"
           "A bad command is refused with a one-line message and changes nothing. The\n"
           "simulator closes its ports and exits at end of input, on quit and on Ctrl+C.\n";
}

}  // namespace tavrix::simulator
