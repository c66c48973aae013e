// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MidiErrorText.h"

#include <array>
#include <utility>

namespace tavrix::midi {

namespace {

// Pairs the MIDI result codes with the English sentences shown for them and looks a code up in
// that table. Entries whose code has no named constant in MidiResult.h stand here as bare numbers,
// so the table may know codes that no constant names.
constexpr std::array<std::pair<MidiResult, std::string_view>, 16> kTexts{{
    {kMidiOk, "The specified command was carried out."},
    {kMidiError, "An unspecified error occurred in the MIDI system."},
    {kMidiBadDeviceId, "The specified device identifier is out of range."},
    {3, "The driver failed to enable."},
    {kMidiAllocated, "The specified device is already in use."},
    {kMidiInvalidHandle, "The specified device handle is invalid."},
    {kMidiNoDriver, "There is no MIDI driver or server on this system."},
    {kMidiNoMemory, "There is not enough memory for this task."},
    {kMidiNotSupported, "This function is not supported."},
    {kMidiBadErrorNumber, "The error number is not defined in the system."},
    {10, "An invalid flag was passed to a MIDI function."},
    {kMidiInvalidParam, "An invalid parameter was passed to a MIDI function."},
    {64, "The MIDI buffer header was not prepared."},
    {65, "The MIDI buffers are still in use."},
    {66, "No MIDI map was found."},
    {kMidiNotReady, "The MIDI hardware is still busy."},
}};

}  // namespace

// Compares the entries in turn, which is cheap for 16 of them. The view returned points at a
// string literal, so it stays valid for the whole run.
std::optional<std::string_view> MidiErrorText(MidiResult code) {
    for (const auto& [c, text] : kTexts) {
        if (c == code) return text;
    }
    return std::nullopt;
}

}  // namespace tavrix::midi
