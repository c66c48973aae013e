// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "midi/driver/MidiDriver.h"
#include "midi/driver/TimeLimitedCall.h"

namespace tavrix::midi {

enum class MidiBackend { Alsa, Jack, WinMm, Virtual };

// The environment variable in which the user names the MIDI system of the programs.
inline constexpr const char* kMidiBackendVariable = "TAVRIX_Q7_MIDI";

// The back-end a setting of kMidiBackendVariable names ("alsa", "jack", "winmm" or "virtual");
// none for an empty setting. Any other value raises MidiError naming the allowed values.
std::optional<MidiBackend> NamedMidiBackend(std::string_view setting);

// The back-end named; none named: the Windows multimedia system in a build for Windows, else
// ALSA when the sequencer exists (/dev/snd/seq), else JACK when a server answers (a client is
// opened and closed to ask), else the virtual system. Raises MidiError kMidiSystemDoesNotAnswer
// when libjack does not return within kMidiSystemAnswerLimit.
MidiBackend ChooseMidiBackend(std::optional<MidiBackend> named);

// "alsa", "jack", "winmm" or "virtual".
std::string_view MidiBackendName(MidiBackend backend);

// A MIDI system that is open, and which one it is.
struct OpenedMidiDriver {
    MidiBackend backend = MidiBackend::Virtual;
    std::unique_ptr<MidiDriver> driver;
};

// The editor's MIDI system, chosen as ChooseMidiBackend does, except that JACK is asked only
// once: the editor's own client is opened, and when a server answers it that client is the
// system. Raises MidiError as CreateMidiDriver does, and kMidiSystemDoesNotAnswer when the
// system has not opened within answerLimit; that opening goes on on a thread of its own, which
// closes what it opens late.
OpenedMidiDriver OpenMidiDriver(std::optional<MidiBackend> named,
                                std::chrono::milliseconds answerLimit = kMidiSystemAnswerLimit);

// Opens the editor's JACK client again, for a ReconnectingMidiDriver: null while no server
// answers, also when libjack does not return within answerLimit; while such an opening still
// blocks, no other is started.
std::function<std::unique_ptr<MidiDriver>()> JackReopener(
    std::chrono::milliseconds answerLimit = kMidiSystemAnswerLimit);

// The MIDI system for backend. Virtual gives a VirtualMidiDriver without ports (the caller adds
// them). ALSA, JACK and WinMM raise MidiError when the system cannot be reached, or when this
// build has none of it.
std::unique_ptr<MidiDriver> CreateMidiDriver(MidiBackend backend);

// The editor's JACK client; null when no server answers or the build has no JACK, and then
// failure, when given, says why in libjack's words.
std::unique_ptr<MidiDriver> OpenJackMidiDriver(std::string* failure = nullptr);

// True when a JACK server answers a client without being started for it.
bool JackServerAnswers();

}  // namespace tavrix::midi
