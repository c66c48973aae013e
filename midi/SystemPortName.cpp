#include "midi/SystemPortName.h"

#include <cctype>
#include <utility>

#include "midi/MidiServices.h"
#include "midi/PortDisplayName.h"

namespace tavrix::midi {

namespace {

bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// ALSA appends " client#:port#" to every name; the numbers move as clients come and go.
std::string_view WithoutAlsaNumbers(std::string_view name) {
    const std::size_t blank = name.rfind(' ');
    if (blank == std::string_view::npos) return name;
    const std::string_view numbers = name.substr(blank + 1);
    const std::size_t colon = numbers.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == numbers.size()) return name;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i != colon && std::isdigit(static_cast<unsigned char>(numbers[i])) == 0) return name;
    }
    return name.substr(0, blank);
}

// "client:port" split at its first colon: JACK's client names hold none, port names may.
PortNames SplitAtFirstColon(std::string_view fullName, std::string_view name) {
    PortNames names;
    names.fullName = std::string(fullName);
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        names.portName = std::string(name);
    } else {
        names.clientName = std::string(name.substr(0, colon));
        names.portName = std::string(name.substr(colon + 1));
    }
    return names;
}

template <typename Parse>
std::vector<std::string> DisplayNames(std::span<const std::string> fullNames, Parse parse) {
    std::vector<PortNames> ports;
    ports.reserve(fullNames.size());
    for (const std::string& fullName : fullNames) ports.push_back(parse(fullName));
    return PortDisplayNames(ports);
}

}  // namespace

PortNames JackPortNames(std::string_view fullName, std::vector<std::string> aliases) {
    PortNames names = SplitAtFirstColon(fullName, fullName);
    names.aliases = std::move(aliases);
    return names;
}

PortNames AlsaPortNames(std::string_view fullName) {
    return SplitAtFirstColon(fullName, WithoutAlsaNumbers(fullName));
}

std::vector<std::string> JackPortDisplayNames(std::span<const std::string> fullNames) {
    return DisplayNames(fullNames, [](const std::string& name) { return JackPortNames(name); });
}

std::vector<std::string> AlsaPortDisplayNames(std::span<const std::string> fullNames) {
    return DisplayNames(fullNames, [](const std::string& name) { return AlsaPortNames(name); });
}

std::string PortNameWithinLimit(std::string_view name) {
    if (name.size() <= kMaxPortNameLength) return std::string(name);
    std::size_t length = kMaxPortNameLength;
    while (length > 0 && IsUtf8Continuation(name[length])) --length;
    return std::string(name.substr(0, length));
}

}  // namespace tavrix::midi
