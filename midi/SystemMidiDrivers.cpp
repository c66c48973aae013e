// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/SystemMidiDrivers.h"

#include <jack/jack.h>

#include "midi/AlsaMidiDriver.h"
#include "midi/JackMidiDriver.h"
#include "midi/MidiDriverFactory.h"

namespace tavrix::midi {

std::unique_ptr<MidiDriver> CreateAlsaMidiDriver() {
    return std::make_unique<AlsaMidiDriver>();
}

std::unique_ptr<MidiDriver> OpenJackMidiDriver() {
    // libjack prints every failed connection; whether a server answers is asked quietly.
    jack_set_error_function([](const char*) {});
    std::unique_ptr<MidiDriver> driver = JackMidiDriver::Open();
    jack_set_error_function(nullptr);
    return driver;
}

std::unique_ptr<MidiDriver> OpenWinMmMidiDriver() {
    return nullptr;
}

bool JackServerAnswers() {
    jack_set_error_function([](const char*) {});
    jack_status_t status;
    jack_client_t* client = jack_client_open("Tavrix-Q7 probe", JackNoStartServer, &status);
    jack_set_error_function(nullptr);
    if (client == nullptr) return false;
    jack_client_close(client);
    return true;
}

}  // namespace tavrix::midi
