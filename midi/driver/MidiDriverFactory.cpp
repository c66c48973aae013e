// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MidiDriverFactory.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "midi/driver/MidiError.h"
#include "midi/virtual/VirtualMidiDriver.h"

// The systems this build has: ALSA and JACK, or the Windows multimedia system, or neither (the
// build's CMake sets the one choice).
#if defined(TAVRIX_MIDI_ALSA_JACK)
#include "midi/alsa/AlsaMidiDriver.h"
#include "midi/jack/JackMidiDriver.h"
#elif defined(TAVRIX_MIDI_WINMM)
#include "midi/winmm/WinMmMidiDriver.h"
#endif

namespace tavrix::midi {

namespace {

// Picks a MIDI system and opens it: the named one if there is a name, otherwise the first
// available of Windows, ALSA and JACK, with the virtual system last. Build macros decide which
// helpers can open something; the others return null or false or throw, so the selection code
// needs no conditionals of its own. OpenMidiDriver runs the whole opening under a time limit.
// ChooseMidiBackend reports a choice without keeping a driver and repeats the order in
// OpenAnswering, so the two must change together.
bool AlsaSequencerExists() {
    std::error_code ignored;
    // The error_code form does not throw on a file system error; the result is then false, and the
    // sequencer counts as absent.
    return std::filesystem::exists("/dev/snd/seq", ignored);
}

std::unique_ptr<MidiDriver> CreateAlsaMidiDriver() {
#if defined(TAVRIX_MIDI_ALSA_JACK)
    return std::make_unique<AlsaMidiDriver>();
#else
    throw MidiError("This editor was built without ALSA: no alsa MIDI.");
#endif
}

// Null in a build for another system.
std::unique_ptr<MidiDriver> OpenWinMmMidiDriver() {
#if defined(TAVRIX_MIDI_WINMM)
    return std::make_unique<WinMmMidiDriver>();
#else
    return nullptr;
#endif
}

// The value of call, or MidiError kMidiSystemDoesNotAnswer when it has not returned in time.
template <typename Result>
Result AnsweredWithin(std::chrono::milliseconds limit, std::function<Result()> call) {
    TimeLimitedCall<Result> timeLimited;
    std::optional<Result> result = timeLimited.Run(std::move(call), limit);
    if (!result) throw MidiError(kMidiSystemDoesNotAnswer);
    // Moved rather than copied, because Result may hold a unique_ptr.
    return std::move(*result);
}

OpenedMidiDriver OpenAnswering(std::optional<MidiBackend> named) {
    // A named system is tried alone: if it cannot be opened, the MidiError reaches the caller and
    // no other system takes its place.
    if (named) return {*named, CreateMidiDriver(*named)};
    if (auto winmm = OpenWinMmMidiDriver()) return {MidiBackend::WinMm, std::move(winmm)};
    // Once the device exists the choice is final: an error from creating the ALSA driver is passed
    // on, without a try at JACK.
    if (AlsaSequencerExists()) return {MidiBackend::Alsa, CreateMidiDriver(MidiBackend::Alsa)};
    // The driver opened here is the one returned, so JACK is not probed first and then opened
    // again. Null leads on to the virtual system.
    if (auto jack = OpenJackMidiDriver()) return {MidiBackend::Jack, std::move(jack)};
    return {MidiBackend::Virtual, CreateMidiDriver(MidiBackend::Virtual)};
}

}  // namespace

std::unique_ptr<MidiDriver> OpenJackMidiDriver(std::string* failure) {
#if defined(TAVRIX_MIDI_ALSA_JACK)
    return JackMidiDriver::Open(failure);
#else
    // A caller that does not want the reason passes null.
    if (failure != nullptr) *failure = "this build has no JACK";
    return nullptr;
#endif
}

bool JackServerAnswers() {
#if defined(TAVRIX_MIDI_ALSA_JACK)
    return JackMidiDriver::ServerAnswers();
#else
    return false;
#endif
}

std::optional<MidiBackend> NamedMidiBackend(std::string_view setting) {
    // An empty setting counts as unset. The names below must match exactly, so "ALSA" throws.
    if (setting.empty()) return std::nullopt;
    if (setting == "alsa") return MidiBackend::Alsa;
    if (setting == "jack") return MidiBackend::Jack;
    if (setting == "winmm") return MidiBackend::WinMm;
    if (setting == "virtual") return MidiBackend::Virtual;
    throw MidiError(std::string(kMidiBackendVariable) + "=\"" + std::string(setting) +
                    "\" is not a MIDI back-end; allowed are \"alsa\", \"jack\", \"winmm\" and "
                    "\"virtual\", or leave it unset to choose by what the system has.");
}

MidiBackend ChooseMidiBackend(std::optional<MidiBackend> named) {
    if (named) return *named;
    // The driver made here serves as a test and is destroyed at once.
    if (OpenWinMmMidiDriver()) return MidiBackend::WinMm;
    if (AlsaSequencerExists()) return MidiBackend::Alsa;
    // A probe that does not return in time ends in a MidiError; the virtual system is chosen only
    // when the probe says false.
    if (AnsweredWithin<bool>(kMidiSystemAnswerLimit, &JackServerAnswers)) return MidiBackend::Jack;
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
    // Reached for a value outside the enumerators, which CreateMidiDriver also treats as virtual.
    return "virtual";
}

OpenedMidiDriver OpenMidiDriver(std::optional<MidiBackend> named,
                                std::chrono::milliseconds answerLimit) {
    // named is captured by value, so the call does not depend on this function's frame.
    return AnsweredWithin<OpenedMidiDriver>(answerLimit, [named] { return OpenAnswering(named); });
}

std::function<std::unique_ptr<MidiDriver>()> JackReopener(std::chrono::milliseconds answerLimit) {
    // std::function copies its target, so the shared_ptr makes all copies of the reopener use one
    // TimeLimitedCall, which also stays the same from call to call.
    auto timeLimited = std::make_shared<TimeLimitedCall<std::unique_ptr<MidiDriver>>>();
    return [timeLimited, answerLimit]() -> std::unique_ptr<MidiDriver> {
        std::optional<std::unique_ptr<MidiDriver>> reopened =
            timeLimited->Run([] { return OpenJackMidiDriver(); }, answerLimit);
        // Null covers both a call that ran out of time and a JACK that could not be opened.
        return reopened ? std::move(*reopened) : nullptr;
    };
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
            break;
    }
    // Serves the virtual case, which leaves the switch by break.
    return std::make_unique<VirtualMidiDriver>();
}

}  // namespace tavrix::midi
