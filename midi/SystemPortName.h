#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "midi/PortNames.h"

namespace tavrix::midi {

// The names of a port from its full name as RtMidi gives it: JACK's "client:port" (with the
// port's aliases when they are known), ALSA's "client:port client#:port#".
PortNames JackPortNames(std::string_view fullName, std::vector<std::string> aliases = {});
PortNames AlsaPortNames(std::string_view fullName);

// The names a port list shows for a whole list of ports given by their full names, in the
// list's order (see PortDisplayNames).
std::vector<std::string> JackPortDisplayNames(std::span<const std::string> fullNames);
std::vector<std::string> AlsaPortDisplayNames(std::span<const std::string> fullNames);

// name cut to at most kMaxPortNameLength bytes, as the system's capability field holds it,
// without splitting a UTF-8 character.
std::string PortNameWithinLimit(std::string_view name);

}  // namespace tavrix::midi
