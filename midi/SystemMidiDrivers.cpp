// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/SystemMidiDrivers.h"

#include <jack/jack.h>

#include <string>

#include "midi/AlsaMidiDriver.h"
#include "midi/JackMidiDriver.h"
#include "midi/MidiDriverFactory.h"

namespace tavrix::midi {

std::unique_ptr<MidiDriver> CreateAlsaMidiDriver() {
    return std::make_unique<AlsaMidiDriver>();
}

namespace {

// Where libjack's messages go while this thread opens the editor's client: they give the
// reason of a failure, which its status bits only sort into a few kinds.
thread_local std::string* jackMessages = nullptr;

void KeepJackMessage(const char* message) {
    if (jackMessages == nullptr) return;
    *jackMessages += jackMessages->empty() ? "" : "; ";
    *jackMessages += message;
}

}  // namespace

std::unique_ptr<MidiDriver> OpenJackMidiDriver(std::string* failure) {
    // libjack prints every failed connection; whether a server answers is asked quietly.
    std::string messages;
    jackMessages = &messages;
    jack_set_error_function(&KeepJackMessage);
    std::unique_ptr<MidiDriver> driver = JackMidiDriver::Open(failure);
    jack_set_error_function(nullptr);
    jackMessages = nullptr;
    if (driver == nullptr && failure != nullptr && !messages.empty()) {
        *failure += "; libjack: " + messages;
    }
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
