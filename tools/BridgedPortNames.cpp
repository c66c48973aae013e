/*
 * Puts together the JACK names a bridge would give the simulated device's two ports, from one
 * fixed ALSA client and port name, and rejects Own with an exception.
 */
#include "tools/BridgedPortNames.h"

#include <stdexcept>

namespace tavrix::tools {
namespace {

constexpr const char* kAlsaClient = "Tavrix-Q7";
constexpr const char* kAlsaPort = "Tavrix-Q7 MIDI 1";
// The ALSA client number a2jmidid shows; a USB device's client has a number from 16 on.
constexpr const char* kAlsaClientNumber = "24";

}  // namespace

BridgedPortNames BridgedNames(PortNaming naming) {
    const std::string client = kAlsaClient;
    const std::string port = kAlsaPort;
    switch (naming) {
        case PortNaming::A2jmidid: {
            const std::string device = client + " [" + kAlsaClientNumber + "] ";
            return {"a2j", device + "(capture): " + port, device + "(playback): " + port, ""};
        }
        case PortNaming::PipeWire:
            return {"Midi-Bridge", client + ":(capture_0) " + port,
                    client + ":(playback_0) " + port, client + ":" + port};
        case PortNaming::Own:
            // Own leaves the switch for the throw below. With no default label, a compiler can
            // warn when a new enumerator lacks a case.
            break;
    }
    throw std::logic_error("the simulator's own port names are not a bridge's");
}

}  // namespace tavrix::tools
