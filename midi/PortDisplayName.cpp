// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/PortDisplayName.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string_view>
#include <utility>

#include "midi/SystemPortName.h"

namespace tavrix::midi {

namespace {

// Where a port comes from: the device or program that owns it, the port's own name within it
// (empty when the system gives none), and what tells two owners of the same name apart.
struct Origin {
    std::string owner;
    std::string port;
    std::string instance;
};

std::optional<std::smatch> Match(const std::string& text, const std::regex& pattern) {
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return std::nullopt;
    return match;
}

// a2jmidid: "<ALSA client> [<client#>] (capture|playback): <ALSA port>", without the number
// when it runs with -u.
std::optional<Origin> A2jOrigin(const MidiPortInfo& names) {
    static const std::regex pattern(R"(^(.*?)(?: \[(\d+)\])? \((?:capture|playback)\): (.*)$)");
    const auto match = Match(names.portName, pattern);
    if (!match) return std::nullopt;
    return Origin{(*match)[1], (*match)[3], "a2j " + (*match)[1].str() + " " + (*match)[2].str()};
}

// PipeWire's JACK: "<ALSA client>:(capture_N) <ALSA port>" in older versions,
// "<ALSA client>:<ALSA port> (capture)" or "<ALSA port> (capture)" in newer ones; the alias
// "<ALSA client>:<ALSA port>".
std::optional<Origin> PipeWireOrigin(const MidiPortInfo& names) {
    static const std::regex numbered(R"(^(.*?):\((?:capture|playback)_\d+\) (.*)$)");
    static const std::regex suffixed(R"(^(?:([^:]*): ?)?(.*) \((?:capture|playback)\)$)");
    static const std::regex alias(R"(^([^:]+):(.+)$)");
    if (const auto match = Match(names.portName, numbered)) {
        return Origin{(*match)[1], (*match)[2], (*match)[1]};
    }
    if (const auto match = Match(names.portName, suffixed)) {
        const std::string port = (*match)[2];
        const std::string owner = (*match)[1].matched ? (*match)[1].str() : port;
        return Origin{owner, port, owner};
    }
    for (const std::string& name : names.aliases) {
        if (const auto match = Match(name, alias)) {
            return Origin{(*match)[1], (*match)[2], (*match)[1]};
        }
    }
    return std::nullopt;
}

// jackd's own ALSA MIDI bridge names its ports "system:midi_capture_N"/"midi_playback_N" and
// the ALSA client only in the aliases: the sequencer bridge (-X seq) gives
// "alsa_pcm:<client>/midi_capture_<port#>" and "<client>:midi/capture_<port#>" (characters
// other than letters, digits and "/_:()" written as "-"), the raw MIDI bridge (-X raw)
// "system:<card#>-<device#> <device> <subdevice#> in|out".
std::optional<Origin> JackdBridgeOrigin(const MidiPortInfo& names) {
    static const std::regex own(R"(^midi_(?:capture|playback)_\d+$)");
    static const std::regex sequencer(R"(^alsa_pcm:(.+)/(midi_(?:capture|playback)_\d+)$)");
    static const std::regex sequencerShort(R"(^([^:]+):midi/((?:capture|playback)_\d+)$)");
    static const std::regex raw(R"(^system:\d+-\d+ (.+) (\d+) (?:in|out)$)");
    if (!std::regex_match(names.portName, own)) return std::nullopt;
    for (const std::regex* pattern : {&sequencer, &sequencerShort}) {
        for (const std::string& alias : names.aliases) {
            if (const auto match = Match(alias, *pattern)) {
                return Origin{(*match)[1], (*match)[2], (*match)[1]};
            }
        }
    }
    for (const std::string& alias : names.aliases) {
        if (const auto match = Match(alias, raw)) {
            return Origin{(*match)[1], "", (*match)[1]};
        }
    }
    return std::nullopt;
}

// ALSA appends " client#:port#" to the full name: the client's number tells apart two
// clients of the same name (two devices of one model).
std::optional<std::string> AlsaClientNumber(const MidiPortInfo& names) {
    static const std::regex numbered(R"(^(.*) (\d+):\d+$)");
    const auto match = Match(names.fullName, numbered);
    if (!match || (*match)[1] != names.clientName + ":" + names.portName) return std::nullopt;
    return (*match)[2].str();
}

// RtMidi's default JACK client names say nothing of the program: its port's name does.
bool IsAnonymousClient(std::string_view client) {
    return client == "RtMidi Input Client" || client == "RtMidi Output Client";
}

// JACK renames a second client of a taken name: jackd "<name>-01", "<name>-02", ..., PipeWire's
// JACK "<name>-<object id>" with as many digits as the id has ("Tavrix-Q7-208"). A program
// that names its port like itself is then recognised by its port's name; a second device of
// the same name is still a client of its own and shows as "2- <name>".
bool IsJackRenameOf(const std::string& client, const std::string& port) {
    static const std::regex renamed(R"(^(.*)-\d+$)");
    const auto match = Match(client, renamed);
    return match && (*match)[1] == port;
}

Origin OriginOf(const MidiPortInfo& names) {
    std::optional<Origin> bridged;
    if (names.clientName == "a2j") bridged = A2jOrigin(names);
    if (names.clientName == "Midi-Bridge") bridged = PipeWireOrigin(names);
    if (names.clientName == "system") bridged = JackdBridgeOrigin(names);
    if (bridged) return *bridged;
    if (const auto number = AlsaClientNumber(names)) {
        return Origin{names.clientName, names.portName, *number};
    }
    if (names.clientName.empty() || IsAnonymousClient(names.clientName) ||
        IsJackRenameOf(names.clientName, names.portName)) {
        return Origin{names.portName, names.portName, names.clientName};
    }
    return Origin{names.clientName, names.portName, names.clientName};
}

std::string FurtherPortName(const Origin& origin) {
    if (origin.port.starts_with(origin.owner)) return origin.port;
    return origin.owner + ":" + origin.port;
}

}  // namespace

std::vector<std::string> PortDisplayNames(std::span<const MidiPortInfo> ports) {
    // Owners by name, each with its instances in the order they first appear.
    std::map<std::string, std::vector<std::string>> instances;
    std::map<std::pair<std::string, std::string>, int> portsSeen;
    std::vector<std::string> shown;
    shown.reserve(ports.size());
    for (const MidiPortInfo& names : ports) {
        const Origin origin = OriginOf(names);
        std::vector<std::string>& known = instances[origin.owner];
        auto instance = std::find(known.begin(), known.end(), origin.instance);
        if (instance == known.end()) instance = known.insert(known.end(), origin.instance);
        const auto ordinal = instance - known.begin() + 1;
        const bool first = portsSeen[{origin.owner, origin.instance}]++ == 0;
        std::string name = first ? origin.owner : FurtherPortName(origin);
        if (ordinal > 1) name.insert(0, std::to_string(ordinal) + "- ");
        shown.push_back(PortNameWithinLimit(name));
    }
    return shown;
}

void NameListedPorts(std::span<MidiPortInfo> ports) {
    std::vector<std::string> names = PortDisplayNames(ports);
    for (std::size_t i = 0; i < ports.size(); ++i) ports[i].name = std::move(names[i]);
}

}  // namespace tavrix::midi
