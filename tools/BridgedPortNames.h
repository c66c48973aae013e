#pragma once

#include <string>

namespace tavrix::tools {

// Under which names the simulated device's ports appear: its own, or those a bridge gives a
// real USB device (ALSA client "Tavrix-Q7", port "Tavrix-Q7 MIDI 1") under JACK.
enum class PortNaming { Own, A2jmidid, PipeWire };

// The JACK names of the device's two ports as a bridge shows them.
struct BridgedPortNames {
    std::string client;
    std::string capture;   // what the device sends: a JACK output port
    std::string playback;  // what the device receives: a JACK input port
    std::string alias;     // set on both ports; empty for none
};

// naming: A2jmidid ("a2j:Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 1", "... (playback): ...")
// or PipeWire ("Midi-Bridge:Tavrix-Q7:(capture_0) Tavrix-Q7 MIDI 1", "...(playback_0)...",
// alias "Tavrix-Q7:Tavrix-Q7 MIDI 1"). Own has no bridged names: its ports are RtMidi's.
BridgedPortNames BridgedNames(PortNaming naming);

}  // namespace tavrix::tools
