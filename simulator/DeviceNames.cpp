// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/DeviceNames.h"

namespace tavrix::simulator {
namespace {

constexpr const char* kDeviceName = "Tavrix-Q7";
constexpr const char* kAlsaPort = "Tavrix-Q7 MIDI 1";
// The ALSA client number a2jmidid shows; a USB device's client has a number from 16 on.
constexpr const char* kAlsaClientNumber = "24";

}  // namespace

DeviceNames JackDeviceNames(PortNaming naming) {
    const std::string device = kDeviceName;
    const std::string port = kAlsaPort;
    switch (naming) {
        case PortNaming::A2jmidid: {
            const std::string client = device + " [" + kAlsaClientNumber + "] ";
            return {"a2j", {client + "(capture): " + port, client + "(playback): " + port, ""}};
        }
        case PortNaming::PipeWire:
            return {"Midi-Bridge",
                    {device + ":(capture_0) " + port, device + ":(playback_0) " + port,
                     device + ":" + port}};
        case PortNaming::Own:
            break;
    }
    return {device, {"capture", "playback", ""}};
}

DeviceNames AlsaDeviceNames() {
    return {kDeviceName, {kAlsaPort, kAlsaPort, ""}};
}

}  // namespace tavrix::simulator
