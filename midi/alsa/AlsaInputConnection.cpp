// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/alsa/AlsaInputConnection.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "midi/driver/EditorClientName.h"

namespace tavrix::midi {

namespace {

// The sequencer holds the events that wait for the client in a pool of cells of 28 bytes (a
// SysEx event takes one for every 28 bytes); what finds the pool full is lost, since a sender
// never waits for a receiver. The default of 200 cells is filled by a few SysEx events of a
// kilobyte: ask for the most the sequencer allows.
constexpr int kInputPoolCells = 2000;
// Holds the longest event that such a pool can hold, so that every event can be read.
constexpr std::size_t kInputBufferBytes = std::size_t{1} << 16;

}  // namespace

MidiResult AlsaInputConnection::Open(int sourceClient, int sourcePort, AlsaInputSink& sink,
                                     std::unique_ptr<AlsaInputConnection>& connection) {
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        return kMidiNoDriver;
    }
    const int wakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeUp < 0) {
        snd_seq_close(sequencer);
        return kMidiNoMemory;
    }
    std::unique_ptr<AlsaInputConnection> opened(new AlsaInputConnection(sequencer, wakeUp, sink));
    if (!opened->decoder_.Ready()) return kMidiNoMemory;
    if (const MidiResult result = opened->Connect(sourceClient, sourcePort)) return result;
    try {
        opened->thread_ = std::thread([raw = opened.get()] { raw->Run(); });
    } catch (const std::system_error&) {
        return kMidiNoMemory;
    }
    connection = std::move(opened);
    return kMidiOk;
}

AlsaInputConnection::AlsaInputConnection(snd_seq_t* sequencer, int wakeUp, AlsaInputSink& sink)
    : sequencer_(sequencer), wakeUp_(wakeUp), sink_(sink) {}

AlsaInputConnection::~AlsaInputConnection() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        // An eventfd's counter cannot overflow from one write: the thread sees it.
        [[maybe_unused]] const ssize_t written = write(wakeUp_, &one, sizeof one);
        thread_.join();
    }
    snd_seq_close(sequencer_);
    close(wakeUp_);
}

MidiResult AlsaInputConnection::Connect(int sourceClient, int sourcePort) {
    snd_seq_set_client_name(sequencer_, kEditorClientName);
    snd_seq_set_input_buffer_size(sequencer_, kInputBufferBytes);
    // A sequencer that allows less keeps its default: input then just overflows sooner.
    snd_seq_set_client_pool_input(sequencer_, kInputPoolCells);
    const int port = snd_seq_create_simple_port(
        sequencer_, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return kMidiAllocated;
    if (snd_seq_connect_from(sequencer_, port, sourceClient, sourcePort) < 0) return kMidiAllocated;
    return kMidiOk;
}

void AlsaInputConnection::Run() noexcept {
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

bool AlsaInputConnection::ReadWaiting() noexcept {
    bool handed = false;
    while (true) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(sequencer_, &event);
        if (result == -EAGAIN) break;
        if (result == -ENOSPC) {
            sink_.Event({});
        } else if (result < 0) {
            return false;
        } else if (const std::span<const uint8_t> bytes = decoder_.Bytes(*event); !bytes.empty()) {
            sink_.Event(bytes);
        }
        handed = true;
    }
    if (handed) sink_.BatchEnd();
    return true;
}

}  // namespace tavrix::midi
