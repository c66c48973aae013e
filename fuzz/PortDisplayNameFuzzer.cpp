// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The naming of a port list on any names a system may report. Properties: one name for each
// port, none longer than the system's limit, the same names for the same list, and a name cut
// to the limit never splits a character of names that are valid UTF-8.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "midi/PortDisplayName.h"
#include "midi/driver/MidiResult.h"

using namespace tavrix;

namespace {

// Names from a few shapes real systems give, filled with the fuzzer's bytes.
std::string NameFrom(FuzzedDataProvider& input) {
    static const char* const kShapes[] = {"",
                                          "Tavrix-Q7",
                                          "Tavrix-Q7 MIDI 1",
                                          "a2j:Tavrix-Q7 [24] (capture): ",
                                          "Midi-Bridge:Tavrix-Q7:(capture_0) ",
                                          "system:midi_capture_1",
                                          "fluidsynth-midi:midi_00",
                                          "FLUID Synth (812)"};
    std::string name = kShapes[input.ConsumeIntegralInRange<std::size_t>(0, 7)];
    return name + input.ConsumeRandomLengthString(48);
}

bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xE  ? 3
                                   : lead >> 3 == 0x1E ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

bool AllNamesValidUtf8(const midi::MidiPortInfo& port) {
    if (!IsValidUtf8(port.fullName) || !IsValidUtf8(port.clientName) ||
        !IsValidUtf8(port.portName)) {
        return false;
    }
    for (const std::string& alias : port.aliases) {
        if (!IsValidUtf8(alias)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<midi::MidiPortInfo> ports(input.ConsumeIntegralInRange<std::size_t>(0, 8));
    bool validUtf8 = true;
    for (midi::MidiPortInfo& port : ports) {
        port.id = input.ConsumeIntegral<uint64_t>();
        port.clientName = NameFrom(input);
        port.portName = NameFrom(input);
        port.fullName =
            input.ConsumeBool() ? port.clientName + ":" + port.portName : NameFrom(input);
        for (std::size_t n = input.ConsumeIntegralInRange<std::size_t>(0, 2); n > 0; --n) {
            port.aliases.push_back(NameFrom(input));
        }
        validUtf8 = validUtf8 && AllNamesValidUtf8(port);
    }

    const std::vector<std::string> names = midi::PortDisplayNames(ports);
    fuzz::Check(names.size() == ports.size(), "one name for each port");
    for (const std::string& name : names) {
        fuzz::Check(name.size() <= midi::kMaxPortNameLength, "no name over the system's limit");
        fuzz::Check(!validUtf8 || IsValidUtf8(name), "a cut never splits a character");
    }
    fuzz::Check(midi::PortDisplayNames(ports) == names, "the same list gives the same names");
    return 0;
}
