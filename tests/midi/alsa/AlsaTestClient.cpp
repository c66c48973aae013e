// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/midi/alsa/AlsaTestClient.h"

#include "tests/midi/alsa/ReceivedMessages.h"

namespace tavrix::midi {

// Opens an ALSA sequencer client with one subscribable port and passes MIDI through it both ways.
// Setup stops at the first failed open, which leaves the port at -1 and the codec null, so Ready()
// is false and must be checked before any other call. The same sequencer handle and codec then
// serve both directions: Send encodes bytes into an event, and Receive hands both to
// ReceivedMessages to turn events back into bytes. SysEx goes around the codec, so its 16-byte
// buffer only has to hold short messages.
AlsaTestClient::AlsaTestClient(const std::string& clientName, const std::string& portName) {
    if (snd_seq_open(&sequencer_, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
        sequencer_ = nullptr;
        return;
    }
    snd_seq_set_client_name(sequencer_, clientName.c_str());
    snd_seq_set_client_pool_input(sequencer_, 2000);
    snd_seq_set_input_buffer_size(sequencer_, 1 << 16);
    port_ = snd_seq_create_simple_port(
        sequencer_, portName.c_str(),
        SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE |
            SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_DUPLEX,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT);
    // A failed codec also makes Ready() false, even if the port exists.
    if (snd_midi_event_new(16, &codec_) < 0) codec_ = nullptr;
    // Makes the decoder write the status byte every time; with running status, a second note on
    // the same channel would come out as two data bytes.
    if (codec_ != nullptr) snd_midi_event_no_status(codec_, 1);
}

AlsaTestClient::~AlsaTestClient() {
    if (codec_ != nullptr) snd_midi_event_free(codec_);
    if (sequencer_ != nullptr) snd_seq_close(sequencer_);
}

uint32_t AlsaTestClient::Id() const {
    // The client is in the high 16 bits and the port in the low ones: client 128 with port 0 gives
    // 128 << 16 = 8388608.
    return static_cast<uint32_t>(snd_seq_client_id(sequencer_)) << 16 |
           static_cast<uint32_t>(port_);
}

void AlsaTestClient::Send(const Bytes& message) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // Reads the first byte, so the message must not be empty.
    if (message.front() == 0xF0) {
        // Set field by field: ALSA's macro for it converts ints to bytes without a cast.
        event.type = SND_SEQ_EVENT_SYSEX;
        event.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
        event.data.ext.len = static_cast<unsigned>(message.size());
        // The event only points at the caller's bytes, which works because it is output directly,
        // before this call returns.
        event.data.ext.ptr = const_cast<uint8_t*>(message.data());
    } else {
        // Drops what an earlier incomplete message may have left in the encoder, which would
        // otherwise mix with this one.
        snd_midi_event_reset_encode(codec_);
        if (snd_midi_event_encode(codec_, message.data(), static_cast<long>(message.size()),
                                  &event) <= 0) {
            return;
        }
    }
    event.source.port = static_cast<unsigned char>(port_);
    snd_seq_ev_set_subs(&event);
    // Bypasses the queues, so the event is delivered at once and not scheduled.
    snd_seq_ev_set_direct(&event);
    snd_seq_event_output_direct(sequencer_, &event);
}

std::vector<AlsaTestClient::Bytes> AlsaTestClient::Receive(std::size_t count,
                                                           std::chrono::milliseconds timeout) {
    return ReceivedMessages(sequencer_, codec_, count, timeout);
}

}  // namespace tavrix::midi
