// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/MidiDriverFactory.h"
#include "midi/SystemMidiDrivers.h"
#include "midi/SystemMidiModule.h"

// Hands whoever loads this module one table with the functions that create the ALSA driver, open
// the JACK client and probe for a JACK server. C linkage keeps the symbol unmangled, so its name
// must match kSystemMidiModuleEntryPoint.
extern "C" __attribute__((visibility("default"))) const tavrix::midi::SystemMidiModuleEntries*
TavrixSystemMidiEntries() {
    static const tavrix::midi::SystemMidiModuleEntries entries{&tavrix::midi::CreateAlsaMidiDriver,
                                                               &tavrix::midi::OpenJackMidiDriver,
                                                               &tavrix::midi::JackServerAnswers};
    return &entries;
}
