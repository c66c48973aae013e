// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/SystemPortName.h"

#include <cctype>
#include <utility>

#include "midi/driver/MidiResult.h"

namespace tavrix::midi {

namespace {

// Splits the full name a system gives a port into its client and port parts, and cuts names to the
// length limit. The JACK and ALSA functions share one splitter, which keeps the full name whole;
// only ALSA's first drops the trailing numbers. Nothing here keeps state between calls.
bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// ALSA appends " client#:port#" to every name; the numbers move as clients come and go.
std::string_view WithoutAlsaNumbers(std::string_view name) {
    // Searching from the end keeps blanks inside the names: "FLUID Synth:out 1 128:0" becomes
    // "FLUID Synth:out 1".
    const std::size_t blank = name.rfind(' ');
    if (blank == std::string_view::npos) return name;
    const std::string_view numbers = name.substr(blank + 1);
    const std::size_t colon = numbers.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == numbers.size()) return name;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // A second colon is no digit either, so only digits, one colon, digits count as numbers.
        if (i != colon && std::isdigit(static_cast<unsigned char>(numbers[i])) == 0) return name;
    }
    return name.substr(0, blank);
}

// "client:port" split at its first colon: JACK's client names hold none, port names may.
MidiPortInfo SplitAtFirstColon(std::string_view fullName, std::string_view name) {
    MidiPortInfo port;
    port.fullName = std::string(fullName);
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        port.portName = std::string(name);
    } else {
        port.clientName = std::string(name.substr(0, colon));
        port.portName = std::string(name.substr(colon + 1));
    }
    return port;
}

}  // namespace

MidiPortInfo JackPortNames(std::string_view fullName, std::vector<std::string> aliases) {
    MidiPortInfo port = SplitAtFirstColon(fullName, fullName);
    port.aliases = std::move(aliases);
    return port;
}

MidiPortInfo AlsaPortNames(std::string_view fullName) {
    return SplitAtFirstColon(fullName, WithoutAlsaNumbers(fullName));
}

std::string PortNameWithinLimit(std::string_view name) {
    if (name.size() <= kMaxPortNameLength) return std::string(name);
    // The name is longer than the limit, so name[length] exists. While that byte continues a
    // character, the cut moves back, and the split character is dropped whole.
    std::size_t length = kMaxPortNameLength;
    while (length > 0 && IsUtf8Continuation(name[length])) --length;
    return std::string(name.substr(0, length));
}

}  // namespace tavrix::midi
