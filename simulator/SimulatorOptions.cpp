// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/SimulatorOptions.h"

#include "simulator/SimulatorCommand.h"

namespace tavrix::simulator {
namespace {

std::optional<midi::MidiBackend> SystemBackendNamed(std::string_view name) {
    if (name == "jack") return midi::MidiBackend::Jack;
    if (name == "alsa") return midi::MidiBackend::Alsa;
    return std::nullopt;
}

std::optional<PortNaming> PortNamingNamed(std::string_view name) {
    if (name == "own") return PortNaming::Own;
    if (name == "a2j") return PortNaming::A2jmidid;
    if (name == "pipewire") return PortNaming::PipeWire;
    return std::nullopt;
}

// The value of option ("--option value" or "--option=value") at arguments[i], moving i past
// it; nullopt when arguments[i] is not that option.
std::optional<std::variant<std::string_view, OptionsError>> OptionValue(
    std::span<const std::string_view> arguments, std::size_t& i, std::string_view option,
    std::string_view values) {
    const std::string_view argument = arguments[i];
    if (argument == option) {
        if (i + 1 == arguments.size()) {
            return OptionsError{std::string(option) + " needs a value: " + std::string(values)};
        }
        return arguments[++i];
    }
    const std::string withValue = std::string(option) + "=";
    if (argument.starts_with(withValue)) return argument.substr(withValue.size());
    return std::nullopt;
}

OptionsError NotAValue(std::string_view option, std::string_view values, std::string_view value) {
    return OptionsError{std::string(option) + " takes " + std::string(values) + ", not \"" +
                        std::string(value) + "\""};
}

}  // namespace

std::variant<SimulatorOptions, OptionsError> ParseSimulatorOptions(
    std::span<const std::string_view> arguments) {
    SimulatorOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h") {
            options.showHelp = true;
        } else if (auto midi = OptionValue(arguments, i, "--midi", "jack or alsa")) {
            if (auto* error = std::get_if<OptionsError>(&*midi)) return *error;
            const std::string_view value = std::get<std::string_view>(*midi);
            options.midi = SystemBackendNamed(value);
            if (!options.midi) return NotAValue("--midi", "jack or alsa", value);
        } else if (auto names = OptionValue(arguments, i, "--names", "own, a2j or pipewire")) {
            if (auto* error = std::get_if<OptionsError>(&*names)) return *error;
            const std::string_view value = std::get<std::string_view>(*names);
            const std::optional<PortNaming> naming = PortNamingNamed(value);
            if (!naming) return NotAValue("--names", "own, a2j or pipewire", value);
            options.names = *naming;
        } else {
            return OptionsError{"unknown option \"" + std::string(arguments[i]) + "\"; see --help"};
        }
    }
    if (options.names != PortNaming::Own) {
        if (options.midi == midi::MidiBackend::Alsa) {
            return OptionsError{
                "--names a2j and pipewire are names under JACK, not with --midi alsa"};
        }
        options.midi = midi::MidiBackend::Jack;
    }
    return options;
}

std::string SimulatorUsage() {
    return "Usage: tavrix-q7-sim [--midi jack|alsa] [--names own|a2j|pipewire] [--help]\n"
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
           "\n"
           "Commands, one a line on standard input:\n" +
           std::string(SimulatorCommandHelp()) +
           "\n"
           "A bad command is refused with a one-line message and changes nothing. The\n"
           "simulator closes its ports and exits at end of input, on quit and on Ctrl+C.\n";
}

}  // namespace tavrix::simulator
