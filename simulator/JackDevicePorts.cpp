// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/JackDevicePorts.h"

#include <jack/midiport.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "midi/driver/TimeLimitedCall.h"

namespace tavrix::simulator {

// A stuck libjack blocks jack_client_open for ever; a client that comes too late is closed.
jack_client_t* JackDevicePorts::OpenClient(const std::string& name) {
    using Client = std::unique_ptr<jack_client_t, int (*)(jack_client_t*)>;
    // The lambda captures name by value because the open may still be running after the time limit
    // has passed and this function has returned.
    midi::TimeLimitedCall<Client> timeLimited;
    std::optional<Client> opened = timeLimited.Run(
        [name] {
            jack_status_t status;
            // JackNoStartServer makes the open fail when no server runs, instead of launching one.
            // The deleter closes a client that nobody takes over.
            return Client(jack_client_open(name.c_str(), JackNoStartServer, &status),
                          &jack_client_close);
        },
        midi::kMidiSystemAnswerLimit);
    // No value means the time ran out. An open that returned in time but failed gives a null
    // client, which is told apart below.
    if (!opened) {
        throw std::runtime_error("cannot open the MIDI ports: the JACK server does not answer");
    }
    // Ownership leaves the smart pointer here: the constructor stores the raw pointer in a member,
    // and Close must close it.
    jack_client_t* client = opened->release();
    if (client == nullptr) {
        throw std::runtime_error("cannot open the MIDI ports: no JACK server answers");
    }
    return client;
}

jack_port_t* JackDevicePorts::Register(jack_client_t* client, const std::string& name,
                                       unsigned long flags, const std::string& alias) {
    // The buffer size of 0 is ignored for JACK's built-in MIDI type.
    jack_port_t* port = jack_port_register(client, name.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
    if (port == nullptr) throw std::runtime_error("cannot register the MIDI port \"" + name + "\"");
    // When the alias fails, the port is already registered. The exception reaches the constructor,
    // which closes the client and with it the port.
    if (!alias.empty() && jack_port_set_alias(port, alias.c_str()) != 0) {
        throw std::runtime_error("cannot give the MIDI port \"" + name + "\" its alias");
    }
    return port;
}

JackDevicePorts::JackDevicePorts(const JackDeviceNames& names, midi::MessageRing& received,
                                 const WakeupPipe& wakeup)
    : received_(received), wakeup_(wakeup) {
    // The destructor does not run for an object whose constructor throws, so the clients opened so
    // far are closed in the catch block.
    try {
        // The clients are active before their ports appear: a peer that sees a port may
        // connect to it at once.
        inputClient_ = OpenClient(names.client);
        if (names.clientPerPort) {
            outputClient_ = OpenClient(names.client);
            // The process callbacks have to be set before jack_activate, as JACK does not accept
            // them on an active client.
            jack_set_process_callback(inputClient_, &JackDevicePorts::ProcessInput, this);
            jack_set_process_callback(outputClient_, &JackDevicePorts::ProcessOutput, this);
        } else {
            outputClient_ = inputClient_;
            // A JACK client has a single process callback, so a shared client needs one that
            // serves both directions.
            jack_set_process_callback(inputClient_, &JackDevicePorts::ProcessBoth, this);
        }
        if (jack_activate(inputClient_) != 0 ||
            (outputClient_ != inputClient_ && jack_activate(outputClient_) != 0)) {
            throw std::runtime_error("cannot activate the JACK clients");
        }
        // The callbacks may already be running. They skip their work while the pointer is null,
        // and this store makes the port visible to their acquire load.
        input_.store(Register(inputClient_, names.playback, JackPortIsInput, names.alias));
        output_.store(Register(outputClient_, names.capture, JackPortIsOutput, names.alias));
    } catch (...) {
        Close();
        throw;
    }
}

JackDevicePorts::~JackDevicePorts() {
    Close();
}

void JackDevicePorts::Close() noexcept {
    // Deactivating waits for the cycle in progress: what was queued before is out.
    if (outputClient_ == inputClient_) outputClient_ = nullptr;
    // A shared client is closed once, since outputClient_ is null by now in that case. Null
    // entries also come from a constructor that failed early.
    for (jack_client_t** client : {&outputClient_, &inputClient_}) {
        if (*client == nullptr) continue;
        jack_deactivate(*client);
        jack_client_close(*client);
        *client = nullptr;
    }
}

void JackDevicePorts::Send(std::span<const uint8_t> message) {
    // A full queue drops the message and counts it, so the caller never waits for a JACK cycle.
    if (!toSend_.Push(message)) laterErrors_.fetch_add(1);
}

int JackDevicePorts::ProcessInput(jack_nframes_t frames, void* self) noexcept {
    auto& ports = *static_cast<JackDevicePorts*>(self);
    jack_port_t* input = ports.input_.load(std::memory_order_acquire);
    if (input == nullptr) return 0;
    // JACK may give a port another buffer in each cycle, so the pointer is fetched anew and never
    // kept.
    void* buffer = jack_port_get_buffer(input, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    bool pushed = false;
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
        // A message that finds no room is counted by the ring.
        ports.received_.Push(std::span<const uint8_t>(event.buffer, event.size));
        pushed = true;
    }
    // One wake-up serves all events of the cycle, so whoever reads the ring has to expect several
    // messages for one notification.
    if (pushed) ports.wakeup_.Notify();
    return 0;
}

int JackDevicePorts::ProcessBoth(jack_nframes_t frames, void* self) noexcept {
    ProcessInput(frames, self);
    return ProcessOutput(frames, self);
}

int JackDevicePorts::ProcessOutput(jack_nframes_t frames, void* self) noexcept {
    auto& ports = *static_cast<JackDevicePorts*>(self);
    jack_port_t* output = ports.output_.load(std::memory_order_acquire);
    if (output == nullptr) return 0;
    void* buffer = jack_port_get_buffer(output, frames);
    // JACK requires an output port's MIDI buffer to be cleared in every cycle before events are
    // written, even when there is nothing to send.
    jack_midi_clear_buffer(buffer);
    // The lambda's result decides about the message at the front of the queue: true removes it,
    // false leaves it there and ends the loop, which keeps the order of sending.
    while (ports.toSend_.PopIf([&](uint32_t, std::span<const uint8_t> message) {
        if (jack_midi_max_event_size(buffer) >= message.size()) {
            // Each event is placed at frame 0 of the cycle. JACK wants event times that do not
            // decrease, which equal times satisfy.
            jack_midi_event_write(buffer, 0, message.data(), message.size());
            return true;
        }
        if (jack_midi_get_event_count(buffer) > 0) return false;  // next cycle
        // The buffer is still empty and yet too small, so waiting for another cycle would not
        // help. The message is dropped and counted, as it would otherwise block everything queued
        // behind it.
        ports.laterErrors_.fetch_add(1, std::memory_order_relaxed);
        return true;
    })) {
    }
    return 0;
}

}  // namespace tavrix::simulator
