// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/midi/alsa/AlsaPeer.h"

#include <cstring>

#include "tests/midi/alsa/ReceivedMessages.h"

namespace tavrix::midi {

namespace {

// The client number goes in the upper 16 bits and the port in the lower 16, so client 14, port 0
// becomes 14 << 16 = 917504 (0x0E0000). Send and ConnectTo take the number apart the same way.
uint32_t PackedId(int client, int port) {
    return static_cast<uint32_t>(client) << 16 | static_cast<uint32_t>(port);
}

// The first port of the client named "Midi Through" (snd-seq-dummy); 0 when there is none.
uint32_t FindThroughPort(snd_seq_t* sequencer) {
    snd_seq_client_info_t* client;
    snd_seq_client_info_alloca(&client);
    // The query returns the next client above the number set here, so -1 makes it start at client
    // 0.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(sequencer, client) >= 0) {
        if (std::strcmp(snd_seq_client_info_get_name(client), "Midi Through") == 0) {
            return PackedId(snd_seq_client_info_get_client(client), 0);
        }
    }
    // 0 can mean "none" because it would be client 0, port 0, which belongs to the sequencer's own
    // System client.
    return 0;
}

}  // namespace

AlsaPeer::AlsaPeer() {
    if (snd_seq_open(&sequencer_, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
        // Null tells the destructor that there is nothing to close.
        sequencer_ = nullptr;
        failure_ = "no ALSA sequencer (/dev/snd/seq)";
        return;
    }
    snd_seq_set_client_name(sequencer_, "TavrixPeer");
    // Room for the longest SysEx event the tests send in one piece.
    snd_seq_set_output_buffer_size(sequencer_, 1 << 16);
    // The pool is counted in event cells, not bytes, and a SysEx event takes further cells for its
    // data.
    snd_seq_set_client_pool_output(sequencer_, 2000);
    sendPort_ = snd_seq_create_simple_port(sequencer_, "out", 0, SND_SEQ_PORT_TYPE_APPLICATION);
    const int synth = snd_seq_create_simple_port(
        sequencer_, "Synth input port", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    throughId_ = FindThroughPort(sequencer_);
    // If a port failed, the codec is not made and stays null, hence the checks for null below and
    // in the destructor.
    if (sendPort_ < 0 || synth < 0 || snd_midi_event_new(16, &codec_) < 0) {
        failure_ = "the peer's ports cannot be made";
    } else if (throughId_ == 0) {
        failure_ = "no \"Midi Through\" client (snd-seq-dummy)";
    }
    synthId_ = PackedId(snd_seq_client_id(sequencer_), synth);
    // Turns off running status when decoding, so the second of two note-ons on one channel still
    // comes out with its status byte, as three bytes rather than two.
    if (codec_ != nullptr) snd_midi_event_no_status(codec_, 1);
}

AlsaPeer::~AlsaPeer() {
    if (codec_ != nullptr) snd_midi_event_free(codec_);
    if (sequencer_ != nullptr) snd_seq_close(sequencer_);
}

void AlsaPeer::Send(snd_seq_event_t& event, bool toSubscribers) {
    // Set field by field: ALSA's macros for it convert ints to bytes without a cast.
    event.source.port = static_cast<unsigned char>(sendPort_);
    event.dest.client =
        toSubscribers ? SND_SEQ_ADDRESS_SUBSCRIBERS : static_cast<unsigned char>(throughId_ >> 16);
    event.dest.port =
        toSubscribers ? SND_SEQ_ADDRESS_UNKNOWN : static_cast<unsigned char>(throughId_ & 0xFF);
    // Bypasses the sequencer's queues, so the event is delivered at once rather than scheduled.
    event.queue = SND_SEQ_QUEUE_DIRECT;
    snd_seq_event_output_direct(sequencer_, &event);
}

bool AlsaPeer::ConnectTo(uint32_t port) {
    return snd_seq_connect_to(sequencer_, sendPort_, static_cast<int>(port >> 16),
                              static_cast<int>(port & 0xFFFF)) == 0;
}

std::vector<uint32_t> AlsaPeer::PortsOfClients(const std::string& clientName) const {
    std::vector<uint32_t> ports;
    snd_seq_client_info_t* client;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_t* port;
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(sequencer_, client) >= 0) {
        if (clientName != snd_seq_client_info_get_name(client)) continue;
        snd_seq_port_info_set_client(port, snd_seq_client_info_get_client(client));
        // Must be set back for each client; otherwise the search would go on from the last port
        // number of the client before and miss lower ones.
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(sequencer_, port) >= 0) {
            if ((snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_NO_EXPORT) != 0) {
                continue;
            }
            ports.push_back(
                PackedId(snd_seq_port_info_get_client(port), snd_seq_port_info_get_port(port)));
        }
    }
    return ports;
}

void AlsaPeer::SendShort(const Bytes& message, bool toSubscribers) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // Drops what an earlier message left in the encoder, such as its running status or an
    // unfinished message.
    snd_midi_event_reset_encode(codec_);
    // The encoder can consume bytes without completing an event: {0x90, 0x3C} returns 2 but leaves
    // the type NONE, and nothing is sent.
    if (snd_midi_event_encode(codec_, message.data(), static_cast<long>(message.size()), &event) <=
            0 ||
        event.type == SND_SEQ_EVENT_NONE) {
        return;
    }
    Send(event, toSubscribers);
}

void AlsaPeer::SendSysEx(std::span<const uint8_t> bytes, std::size_t eventBytes) {
    // 3000 bytes at 16 per event make 187 full events and a last one of 8. eventBytes must be
    // above 0, or the loop never advances; empty input sends nothing.
    for (std::size_t at = 0; at < bytes.size(); at += eventBytes) {
        const std::span<const uint8_t> part =
            bytes.subspan(at, std::min(eventBytes, bytes.size() - at));
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        event.type = SND_SEQ_EVENT_SYSEX;
        event.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
        event.data.ext.len = static_cast<unsigned>(part.size());
        // The event points into the caller's bytes, which ALSA only reads. They need to last only
        // until Send returns, since it outputs directly and leaves nothing in the output buffer.
        event.data.ext.ptr = const_cast<uint8_t*>(part.data());
        Send(event);
    }
}

std::vector<AlsaPeer::Bytes> AlsaPeer::ReceiveAtSynth(std::size_t count,
                                                      std::chrono::milliseconds timeout) {
    return ReceivedMessages(sequencer_, codec_, count, timeout);
}

}  // namespace tavrix::midi
