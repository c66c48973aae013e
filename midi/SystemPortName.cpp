#include "midi/SystemPortName.h"

#include <cctype>

#include "midi/MidiResult.h"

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

}  // namespace

std::string PortNameWithinLimit(std::string_view name) {
    if (name.size() <= kMaxPortNameLength) return std::string(name);
    std::size_t length = kMaxPortNameLength;
    while (length > 0 && IsUtf8Continuation(name[length])) --length;
    return std::string(name.substr(0, length));
}

std::string JackPortDisplayName(std::string_view fullName) {
    const std::size_t colon = fullName.find(':');
    return PortNameWithinLimit(colon == std::string_view::npos ? fullName
                                                               : fullName.substr(colon + 1));
}

std::string AlsaPortDisplayName(std::string_view fullName) {
    const std::string_view name = WithoutAlsaNumbers(fullName);
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return PortNameWithinLimit(name);
    const std::string_view client = name.substr(0, colon);
    const std::string_view port = name.substr(colon + 1);
    if (port == client || port == std::string(client) + " MIDI 1")
        return PortNameWithinLimit(client);
    if (port.starts_with(client)) return PortNameWithinLimit(port);
    return PortNameWithinLimit(name);
}

}  // namespace tavrix::midi
