// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The reference for the command line's device commands: the least a JACK program must do for
// the same exchange with the device. One client, one MIDI port each way connected to the
// device's, each message sent in the next cycle and each answer taken the moment it arrives.
//
//   tavrix-q7-minimal-exchange identify|pull|push|push-verify|reset
//
// Exit status 0 when every answer came, 1 otherwise.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/SysExCodec.h"
#include "midi/SysExHexText.h"
#include "model/ResetPara.h"

using namespace tavrix;

namespace {

constexpr std::size_t kRingBytes = 1 << 16;
constexpr int kAnswerSeconds = 2;

struct Link {
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
    jack_ringbuffer_t* received = nullptr;
    sem_t arrived{};
    // The message to send, handed to the process callback by the flag.
    std::vector<uint8_t> pending;
    std::atomic<bool> sendPending{false};
};

// Runs in JACK's process thread: sends the pending message, queues every SysEx message that
// came in as its length and its bytes.
int Process(jack_nframes_t frames, void* argument) {
    auto& link = *static_cast<Link*>(argument);
    void* outBuffer = jack_port_get_buffer(link.out, frames);
    jack_midi_clear_buffer(outBuffer);
    if (link.sendPending.load(std::memory_order_acquire)) {
        jack_midi_event_write(outBuffer, 0, link.pending.data(), link.pending.size());
        link.sendPending.store(false, std::memory_order_release);
    }
    void* inBuffer = jack_port_get_buffer(link.in, frames);
    const jack_nframes_t count = jack_midi_get_event_count(inBuffer);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, inBuffer, i) != 0 || event.size == 0) continue;
        if (event.buffer[0] != 0xF0) continue;
        const auto size = static_cast<uint32_t>(event.size);
        if (jack_ringbuffer_write_space(link.received) < sizeof size + size) continue;
        jack_ringbuffer_write(link.received, reinterpret_cast<const char*>(&size), sizeof size);
        jack_ringbuffer_write(link.received, reinterpret_cast<const char*>(event.buffer), size);
        sem_post(&link.arrived);
    }
    return 0;
}

// The complete message F0 .. F7 of a hex text: what goes on the wire.
std::vector<uint8_t> Message(std::string_view text) {
    std::vector<uint8_t> bytes;
    midi::HexTextToStream(text, bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0xF7) {
            bytes.resize(i + 1);
            break;
        }
    }
    return bytes;
}

void Send(Link& link, std::vector<uint8_t> message) {
    while (link.sendPending.load(std::memory_order_acquire)) {
    }
    link.pending = std::move(message);
    link.sendPending.store(true, std::memory_order_release);
}

// Waits until a message the test accepts arrives; false after kAnswerSeconds without one.
bool Await(Link& link, const std::function<bool(const SysExTokens&)>& accepts) {
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kAnswerSeconds;
    for (;;) {
        if (sem_timedwait(&link.arrived, &deadline) != 0) {
            if (errno == EINTR) continue;
            return false;
        }
        uint32_t size = 0;
        jack_ringbuffer_read(link.received, reinterpret_cast<char*>(&size), sizeof size);
        std::vector<uint8_t> bytes(size);
        jack_ringbuffer_read(link.received, reinterpret_cast<char*>(bytes.data()), size);
        SysExTokens tokens;
        SplitIntoTokens(bytes, tokens);
        if (accepts(tokens)) return true;
    }
}

bool Exchange(Link& link, std::string_view text, bool (*accepts)(const SysExTokens&)) {
    Send(link, Message(text));
    return Await(link, accepts);
}

// The device's two ports, in its one client "Tavrix-Q7".
constexpr const char* kDevicePorts = "^Tavrix-Q7:";

bool Connect(Link& link) {
    const char** outputs =
        jack_get_ports(link.client, kDevicePorts, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    const char** inputs =
        jack_get_ports(link.client, kDevicePorts, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    const bool connected = outputs != nullptr && inputs != nullptr &&
                           jack_connect(link.client, outputs[0], jack_port_name(link.in)) == 0 &&
                           jack_connect(link.client, jack_port_name(link.out), inputs[0]) == 0;
    jack_free(outputs);
    jack_free(inputs);
    return connected;
}

bool Run(Link& link, std::string_view exchange) {
    ParaTable table;
    ResetParaTable(table);
    if (!Exchange(link, IdentityRequestText, IsIdentityReply)) return false;
    if (exchange == "identify") return true;
    if (exchange == "pull") return Exchange(link, DumpRequestText, IsDeviceDump);
    if (!Exchange(link, BuildDumpText(table), IsDumpAcknowledgement)) return false;
    if (exchange == "push-verify") return Exchange(link, DumpRequestText, IsDeviceDump);
    return exchange == "push" || exchange == "reset";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s identify|pull|push|push-verify|reset\n", argv[0]);
        return 2;
    }
    Link link;
    jack_status_t status{};
    link.client = jack_client_open("tavrix-q7-minimal", JackNoStartServer, &status);
    if (link.client == nullptr) return 1;
    link.received = jack_ringbuffer_create(kRingBytes);
    sem_init(&link.arrived, 0, 0);
    link.in = jack_port_register(link.client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    link.out = jack_port_register(link.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(link.client, Process, &link);
    const bool done = link.in != nullptr && link.out != nullptr &&
                      jack_activate(link.client) == 0 && Connect(link) && Run(link, argv[1]);
    jack_client_close(link.client);
    jack_ringbuffer_free(link.received);
    sem_destroy(&link.arrived);
    return done ? 0 : 1;
}
