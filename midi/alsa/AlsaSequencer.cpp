// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/alsa/AlsaSequencer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "midi/SystemPortName.h"
#include "midi/driver/MidiError.h"

namespace tavrix::midi {

namespace {

// The sequencer holds the events that wait for the client in a pool of cells of 28 bytes (a
// SysEx event takes one for every 28 bytes); what finds the pool full is lost, since a sender
// never waits for a receiver. The default of 200 cells is filled by a few SysEx events of a
// kilobyte: ask for the most the sequencer allows.
constexpr int kInputPoolCells = 2000;
// Holds the longest event that such a pool can hold, so that every event can be read.
constexpr std::size_t kInputBufferBytes = std::size_t{1} << 16;
// A SysEx event of this size takes 10 cells of a receiver's pool, which holds 200 by default.
constexpr std::size_t kSysExEventBytes = 256;
// How long a SysEx event waits, in all, for receivers whose pools are full; a short message
// waits for none, so that a stuck synthesizer does not hold up the thru.
constexpr auto kSysExPatience = std::chrono::seconds(1);

constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned kMidiTypes =
    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_APPLICATION;

bool IsAnnouncement(const snd_seq_event_t& event) {
    switch (event.type) {
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_CLIENT_CHANGE:
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_EXIT:
        case SND_SEQ_EVENT_PORT_CHANGE:
            return true;
        default:
            return false;
    }
}

bool Offers(snd_seq_port_info_t* port, bool readable) {
    const unsigned capability = snd_seq_port_info_get_capability(port);
    const unsigned wanted = readable ? kReadable : kWritable;
    return (capability & wanted) == wanted && (capability & SND_SEQ_PORT_CAP_NO_EXPORT) == 0 &&
           (snd_seq_port_info_get_type(port) & kMidiTypes) != 0;
}

// The port by its ALSA full name, "client:port client#:port#" (the form RtMidi gave it).
MidiPortInfo Describe(snd_seq_client_info_t* client, snd_seq_port_info_t* port) {
    const int clientId = snd_seq_port_info_get_client(port);
    const int portId = snd_seq_port_info_get_port(port);
    const std::string fullName = std::string(snd_seq_client_info_get_name(client)) + ":" +
                                 snd_seq_port_info_get_name(port) + " " + std::to_string(clientId) +
                                 ":" + std::to_string(portId);
    MidiPortInfo info = AlsaPortNames(fullName);
    info.id = MidiPortId{static_cast<unsigned>(clientId)} << 16 | static_cast<unsigned>(portId);
    return info;
}

}  // namespace

AlsaSequencer::AlsaSequencer(const char* clientName, AlsaSequencerSink& sink) : sink_(sink) {
    if (snd_seq_open(&sequencer_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
        throw MidiError("The ALSA sequencer cannot be opened.");
    }
    const auto fail = [this](const char* why) {
        if (encoder_ != nullptr) snd_midi_event_free(encoder_);
        if (wakeUp_ >= 0) close(wakeUp_);
        snd_seq_close(sequencer_);
        throw MidiError(why);
    };
    snd_seq_set_client_name(sequencer_, clientName);
    clientId_ = snd_seq_client_id(sequencer_);
    snd_seq_set_input_buffer_size(sequencer_, kInputBufferBytes);
    // A sequencer that allows less keeps its default: input then just overflows sooner.
    snd_seq_set_client_pool_input(sequencer_, kInputPoolCells);
    const int announcements = snd_seq_create_simple_port(
        sequencer_, "announcements", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
        SND_SEQ_PORT_TYPE_APPLICATION);
    if (announcements < 0 || snd_seq_connect_from(sequencer_, announcements, SND_SEQ_CLIENT_SYSTEM,
                                                  SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0) {
        fail("The ALSA sequencer does not announce its ports to the editor.");
    }
    wakeUp_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeUp_ < 0 || !decoder_.Ready() || snd_midi_event_new(kSysExEventBytes, &encoder_) < 0) {
        fail("No memory for the ALSA sequencer's client.");
    }
    snd_midi_event_no_status(encoder_, 1);
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        fail("The ALSA sequencer's input thread cannot be started.");
    }
}

AlsaSequencer::~AlsaSequencer() {
    const uint64_t one = 1;
    // An eventfd's counter cannot overflow from one write: the thread sees it.
    [[maybe_unused]] const ssize_t written = write(wakeUp_, &one, sizeof one);
    thread_.join();
    snd_midi_event_free(encoder_);
    snd_seq_close(sequencer_);
    close(wakeUp_);
}

std::vector<MidiPortInfo> AlsaSequencer::List(bool readable, std::string_view ownPrefix) {
    std::vector<MidiPortInfo> ports;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    std::lock_guard lock(mutex_);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(sequencer_, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == clientId_ ||
            std::string_view(snd_seq_client_info_get_name(client)).starts_with(ownPrefix)) {
            continue;
        }
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(sequencer_, port) >= 0) {
            if (Offers(port, readable)) ports.push_back(Describe(client, port));
        }
    }
    return ports;
}

bool AlsaSequencer::Exists(int client, int port, bool readable) {
    snd_seq_port_info_t* info;
    snd_seq_port_info_alloca(&info);
    std::lock_guard lock(mutex_);
    return client != clientId_ && snd_seq_get_any_port_info(sequencer_, client, port, info) >= 0 &&
           Offers(info, readable);
}

int AlsaSequencer::CreatePort(const std::string& name, bool input) {
    std::lock_guard lock(mutex_);
    return snd_seq_create_simple_port(
        sequencer_, name.c_str(), input ? kWritable : kReadable,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
}

int AlsaSequencer::CreateDevicePort(const std::string& name) {
    std::lock_guard lock(mutex_);
    return snd_seq_create_simple_port(
        sequencer_, name.c_str(), kReadable | kWritable | SND_SEQ_PORT_CAP_DUPLEX,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT);
}

MidiResult AlsaSequencer::Connect(int ownPort, bool input, int client, int port) {
    std::lock_guard lock(mutex_);
    const int result = input ? snd_seq_connect_from(sequencer_, ownPort, client, port)
                             : snd_seq_connect_to(sequencer_, ownPort, client, port);
    return result < 0 && result != -EBUSY ? kMidiAllocated : kMidiOk;
}

void AlsaSequencer::DeletePort(int ownPort) {
    std::lock_guard lock(mutex_);
    snd_seq_delete_simple_port(sequencer_, ownPort);
}

MidiResult AlsaSequencer::Send(int ownPort, std::span<const uint8_t> message) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(ownPort));
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    std::lock_guard lock(mutex_);
    if (message.front() != 0xF0) {
        snd_midi_event_reset_encode(encoder_);
        if (snd_midi_event_encode(encoder_, message.data(), static_cast<long>(message.size()),
                                  &event) <= 0 ||
            event.type == SND_SEQ_EVENT_NONE) {
            return kMidiInvalidParam;
        }
        return Output(event, std::chrono::milliseconds(0));
    }
    for (std::size_t at = 0; at < message.size(); at += kSysExEventBytes) {
        const std::span<const uint8_t> part =
            message.subspan(at, std::min(kSysExEventBytes, message.size() - at));
        // Set field by field: ALSA's macro for it converts ints to bytes without a cast.
        event.type = SND_SEQ_EVENT_SYSEX;
        event.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
        event.data.ext.len = static_cast<unsigned>(part.size());
        event.data.ext.ptr = const_cast<uint8_t*>(part.data());
        if (const MidiResult result = Output(event, kSysExPatience)) return result;
    }
    return kMidiOk;
}

MidiResult AlsaSequencer::Output(snd_seq_event_t& event, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (true) {
        const int result = snd_seq_event_output_direct(sequencer_, &event);
        if (result >= 0) return kMidiOk;
        if (result != -EAGAIN && result != -ENOMEM) return kMidiError;
        if (std::chrono::steady_clock::now() >= end) return kMidiNotReady;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void AlsaSequencer::Run() noexcept {
    const int count = snd_seq_poll_descriptors_count(sequencer_, POLLIN);
    std::vector<pollfd> fds(static_cast<std::size_t>(count) + 1);
    fds[0] = {wakeUp_, POLLIN, 0};
    snd_seq_poll_descriptors(sequencer_, fds.data() + 1, static_cast<unsigned>(count), POLLIN);
    while (true) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents != 0) return;
        // A sequencer that failed would report it at every poll, without events.
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if ((fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
        }
        if (!ReadWaiting()) return;
    }
}

bool AlsaSequencer::ReadWaiting() noexcept {
    bool handed = false;
    bool changed = false;
    while (true) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(sequencer_, &event);
        if (result == -EAGAIN) break;
        if (result == -ENOSPC) {
            sink_.EventsLost();
            handed = true;
        } else if (result < 0) {
            return false;
        } else if (event->source.client == SND_SEQ_CLIENT_SYSTEM) {
            changed = changed || (IsAnnouncement(*event) && !IsOwnAnnouncement(*event));
        } else if (const std::span<const uint8_t> bytes = decoder_.Bytes(*event); !bytes.empty()) {
            sink_.Event(event->dest.port, bytes);
            handed = true;
        }
    }
    if (handed) sink_.BatchEnd();
    if (changed) sink_.PortsChanged();
    return true;
}

bool AlsaSequencer::IsOwnAnnouncement(const snd_seq_event_t& event) const {
    return event.data.addr.client == clientId_;
}

}  // namespace tavrix::midi
