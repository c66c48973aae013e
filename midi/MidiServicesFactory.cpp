/*
 * Settles which MIDI back-end to use, from an environment variable or else by probing the system,
 * and builds the services for it. ChooseMidiSystem makes the decision, and its result should reach
 * CreateMidiServices whole: reducing it to a bare MidiBackend resets jackServerAnswered to false.
 */
#include "midi/MidiServicesFactory.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "midi/MidiError.h"
#include "midi/SystemMidiServices.h"
#include "midi/VirtualMidiServices.h"

namespace tavrix::midi {

namespace {

constexpr const char* kBackendVariable = "TAVRIX_Q7_MIDI";

bool AlsaSequencerExists() {
    std::error_code ignored;
    // With an error_code, exists returns false instead of throwing when the path cannot be
    // examined, so the choice moves on to JACK.
    return std::filesystem::exists("/dev/snd/seq", ignored);
}

}  // namespace

MidiBackend ChooseMidiBackend() {
    return ChooseMidiSystem().backend;
}

MidiBackendChoice ChooseMidiSystem() {
    const char* value = std::getenv(kBackendVariable);
    // A std::string must not be built from null, so an unset variable becomes empty here. The
    // comparisons are case-sensitive: "ALSA" throws.
    const std::string chosen = value != nullptr ? value : "";
    if (chosen == "alsa") return {MidiBackend::Alsa};
    if (chosen == "jack") return {MidiBackend::Jack};
    if (chosen == "virtual") return {MidiBackend::Virtual};
    if (!chosen.empty()) {
        throw MidiError(std::string(kBackendVariable) + "=\"" + chosen +
                        "\" is not a MIDI back-end; allowed are \"alsa\", \"jack\" and "
                        "\"virtual\", or leave it unset to choose by what the system has.");
    }
    if (AlsaSequencerExists()) return {MidiBackend::Alsa};
    // The flag is set only here; JACK named by the variable returns above without any server
    // having been asked.
    if (JackServerAnswers()) return {MidiBackend::Jack, true};
    return {MidiBackend::Virtual};
}

std::string_view MidiBackendName(MidiBackend backend) {
    switch (backend) {
        case MidiBackend::Alsa:
            return "alsa";
        case MidiBackend::Jack:
            return "jack";
        case MidiBackend::Virtual:
            return "virtual";
    }
    return "virtual";
}

std::unique_ptr<MidiServices> CreateMidiServices(MidiBackend backend) {
    return CreateMidiServices(MidiBackendChoice{backend});
}

std::unique_ptr<MidiServices> CreateMidiServices(const MidiBackendChoice& choice) {
    if (choice.backend == MidiBackend::Virtual) return std::make_unique<VirtualMidiServices>();
    return CreateSystemMidiServices(choice);
}

}  // namespace tavrix::midi
