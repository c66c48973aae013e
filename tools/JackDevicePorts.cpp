/*
 * Carries the device's MIDI over one JACK client with an output and an input port. Send only
 * queues a message; Process, called by JACK once a cycle, moves arriving events into the owner's
 * ring and then empties the send queue into the output port.
 */
#include "tools/JackDevicePorts.h"

#include <jack/midiport.h>

#include <stdexcept>
#include <string>

namespace tavrix::tools {

JackDevicePorts::JackDevicePorts(const BridgedPortNames& names, MessageRing& received,
                                 const WakeupPipe& wakeup)
    : received_(received), wakeup_(wakeup) {
    jack_status_t status{};
    client_ = jack_client_open(names.client.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) {
        throw std::runtime_error("cannot reach the JACK server (status " +
                                 std::to_string(static_cast<int>(status)) + ")");
    }
    // A constructor that throws gets no destructor call, so the client is closed here; closing it
    // also drops a port already registered.
    try {
        output_ = Register(names.capture, JackPortIsOutput, names.alias);
        input_ = Register(names.playback, JackPortIsInput, names.alias);
        // Activation comes last because Process may run from then on and uses both ports
        // unchecked.
        if (jack_set_process_callback(client_, &JackDevicePorts::Process, this) != 0 ||
            jack_activate(client_) != 0) {
            throw std::runtime_error("cannot start the JACK client \"" + names.client + "\"");
        }
    } catch (...) {
        jack_client_close(client_);
        throw;
    }
}

JackDevicePorts::~JackDevicePorts() {
    // Stops the callback before the client and the members it uses go away.
    jack_deactivate(client_);
    jack_client_close(client_);
}

jack_port_t* JackDevicePorts::Register(const std::string& name, unsigned long flags,
                                       const std::string& alias) {
    jack_port_t* port = jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
    if (port == nullptr) throw std::runtime_error("cannot register the JACK port \"" + name + "\"");
    if (!alias.empty() && jack_port_set_alias(port, alias.c_str()) != 0) {
        throw std::runtime_error("cannot give the JACK port \"" + name + "\" its alias");
    }
    return port;
}

void JackDevicePorts::Send(std::span<const uint8_t> message) {
    toSend_->Push(message);
}

int JackDevicePorts::Process(jack_nframes_t frames, void* self) noexcept {
    auto& ports = *static_cast<JackDevicePorts*>(self);
    void* input = jack_port_get_buffer(ports.input_, frames);
    const uint32_t count = jack_midi_get_event_count(input);
    bool receivedAny = false;
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, input, i) != 0) continue;
        // The event's bytes lie in JACK's buffer and hold for this cycle only, so the ring has to
        // copy them.
        ports.received_.Push(std::span<const uint8_t>(event.buffer, event.size));
        receivedAny = true;
    }
    // One wake-up covers the whole cycle, however many events came.
    if (receivedAny) ports.wakeup_.Notify();

    void* output = jack_port_get_buffer(ports.output_, frames);
    // JACK wants the output buffer cleared in every cycle, even one that sends nothing.
    jack_midi_clear_buffer(output);
    // Writing everything at frame 0 keeps the queue's order. Pop frees the slot even when the
    // write fails, so a message without room is counted and not retried.
    while (ports.toSend_->Pop([&](std::span<const uint8_t> message) {
        if (jack_midi_event_write(output, 0, message.data(), message.size()) != 0) {
            ports.unwritten_.fetch_add(1, std::memory_order_relaxed);
        }
    })) {
    }
    return 0;
}

}  // namespace tavrix::tools
