// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/MidiDriverFactory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "midi/MidiError.h"
#include "midi/SystemMidiDrivers.h"
#include "midi/VirtualMidiDriver.h"

namespace tavrix::midi {

namespace {

constexpr const char* kBackendVariable = "TAVRIX_Q7_MIDI";

// The overload with an error code does not throw on a failed lookup; such a failure counts as no
// sequencer.
bool AlsaSequencerExists() {
    std::error_code ignored;
    return std::filesystem::exists("/dev/snd/seq", ignored);
}

// The back-end the variable names; none when it is unset or empty.
std::optional<MidiBackend> NamedBackend() {
    const char* value = std::getenv(kBackendVariable);
    // getenv gives null for an unset variable, which a std::string must not be built from; unset
    // and empty thus end up alike.
    const std::string chosen = value != nullptr ? value : "";
    if (chosen.empty()) return std::nullopt;
    if (chosen == "alsa") return MidiBackend::Alsa;
    if (chosen == "jack") return MidiBackend::Jack;
    if (chosen == "winmm") return MidiBackend::WinMm;
    if (chosen == "virtual") return MidiBackend::Virtual;
    // Names match exactly, so "ALSA" in capitals ends here too, instead of quietly falling back to
    // the automatic choice.
    throw MidiError(std::string(kBackendVariable) + "=\"" + chosen +
                    "\" is not a MIDI back-end; allowed are \"alsa\", \"jack\", \"winmm\" and "
                    "\"virtual\", or leave it unset to choose by what the system has.");
}

}  // namespace

MidiBackend ChooseMidiBackend() {
    if (const auto named = NamedBackend()) return *named;
    // The driver opened here serves only as a test and is destroyed at once. JACK is asked only
    // after the cheaper look for ALSA's device node has failed.
    if (OpenWinMmMidiDriver()) return MidiBackend::WinMm;
    if (AlsaSequencerExists()) return MidiBackend::Alsa;
    if (JackServerAnswers()) return MidiBackend::Jack;
    return MidiBackend::Virtual;
}

std::string_view MidiBackendName(MidiBackend backend) {
    switch (backend) {
        case MidiBackend::Alsa:
            return "alsa";
        case MidiBackend::Jack:
            return "jack";
        case MidiBackend::WinMm:
            return "winmm";
        case MidiBackend::Virtual:
            return "virtual";
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a name.
    return "virtual";
}

// Follows the same order as ChooseMidiBackend but keeps the WinMM or JACK driver that the test
// opened, so neither is opened twice. A named back-end that fails raises its error and no other is
// tried.
OpenedMidiDriver OpenMidiDriver() {
    if (const auto named = NamedBackend()) return {*named, CreateMidiDriver(*named)};
    if (auto winmm = OpenWinMmMidiDriver()) return {MidiBackend::WinMm, std::move(winmm)};
    // Once the sequencer exists the choice is final: an error while creating the ALSA driver goes
    // to the caller and does not lead on to JACK.
    if (AlsaSequencerExists()) return {MidiBackend::Alsa, CreateMidiDriver(MidiBackend::Alsa)};
    // Null means no JACK driver could be opened, which here is no error but leads on to the
    // virtual system.
    if (auto jack = OpenJackMidiDriver()) return {MidiBackend::Jack, std::move(jack)};
    return {MidiBackend::Virtual, CreateMidiDriver(MidiBackend::Virtual)};
}

std::unique_ptr<MidiDriver> CreateMidiDriver(MidiBackend backend) {
    switch (backend) {
        case MidiBackend::Alsa:
            return CreateAlsaMidiDriver();
        case MidiBackend::Jack: {
            // The user's text stays plain; libjack's status on standard error tells a server
            // that is not there from one that refused the client.
            std::string failure;
            if (auto jack = OpenJackMidiDriver(&failure)) return jack;
            std::fprintf(stderr, "JACK: %s\n", failure.c_str());
            throw MidiError("No JACK server is running.");
        }
        case MidiBackend::WinMm:
            if (auto winmm = OpenWinMmMidiDriver()) return winmm;
            throw MidiError("This editor was built without the Windows multimedia MIDI system.");
        case MidiBackend::Virtual:
            // Leaves the switch for the shared return below, the one case that needs nothing from
            // the system.
            break;
    }
    return std::make_unique<VirtualMidiDriver>();
}

}  // namespace tavrix::midi
