#pragma once

#include <string>
#include <string_view>

namespace tavrix::midi {

// The name a port list shows for a port of the system's MIDI, as the user knows it and as it
// matches a USB device's product name (at most kMaxPortNameLength characters):
// - JACK gives "client:port"; the port's short name is shown ("Tavrix-Q7").
// - ALSA gives "client:port client#:port#". A USB device is an ALSA client named by its
//   product and its first port is "<product> MIDI 1": such a port, or one named like its
//   client, shows the client's name ("Tavrix-Q7", "USB MIDI Interface"). Another port named
//   after its client shows its own name ("Tavrix-Q7 MIDI 2", "Midi Through Port-0"); any other
//   shows "client:port", so that the client's name leads ("FLUID Synth (812):Synth input
//   port (812:0)").
std::string JackPortDisplayName(std::string_view fullName);
std::string AlsaPortDisplayName(std::string_view fullName);

// name cut to at most kMaxPortNameLength bytes, as the system's capability field holds it,
// without splitting a UTF-8 character.
std::string PortNameWithinLimit(std::string_view name);

}  // namespace tavrix::midi
