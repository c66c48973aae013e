// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/winmm/RtMidiPorts.h"

namespace tavrix::midi {
namespace {

// Set by RtMidi's error callback: with a callback installed RtMidi reports its errors there
// instead of throwing.
void NoteError(RtMidiError::Type type, const std::string&, void* failed) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) {
        static_cast<std::atomic<bool>*>(failed)->store(true);
    }
}

}  // namespace

MidiResult RtMidiInputPort::Open(unsigned number) {
    try {
        midi_ = std::make_unique<RtMidiIn>(api_, clientName_);
        midi_->setErrorCallback(&NoteError, &failed_);
        // Both write fields the input thread reads: set before the port opens.
        midi_->ignoreTypes(false, false, false);
        midi_->setCallback(&RtMidiInputPort::OnInput, this);
        midi_->openPort(number, "in");
    } catch (const RtMidiError&) {
        return kMidiNoDriver;
    }
    return midi_->isPortOpen() && !failed_.load() ? kMidiOk : kMidiAllocated;
}

MidiResult RtMidiInputPort::Close() {
    if (!midi_) return kMidiInvalidHandle;
    // Joins RtMidi's input thread: no callback runs after it.
    midi_->closePort();
    midi_->cancelCallback();
    midi_.reset();
    parser_.Flush();
    return kMidiOk;
}

void RtMidiInputPort::OnInput(double, std::vector<unsigned char>* message, void* self) {
    static_cast<RtMidiInputPort*>(self)->parser_.Feed(*message);
}

MidiResult RtMidiOutputPort::Open(unsigned number) {
    try {
        midi_ = std::make_unique<RtMidiOut>(api_, clientName_);
        midi_->setErrorCallback(&NoteError, &failed_);
        midi_->openPort(number, "out");
    } catch (const RtMidiError&) {
        return kMidiNoDriver;
    }
    return midi_->isPortOpen() && !failed_.load() ? kMidiOk : kMidiAllocated;
}

MidiResult RtMidiOutputPort::Close() {
    std::lock_guard lock(mutex_);
    if (!midi_) return kMidiInvalidHandle;
    midi_->closePort();
    midi_.reset();
    return kMidiOk;
}

MidiResult RtMidiOutputPort::Send(std::span<const uint8_t> message) {
    std::lock_guard lock(mutex_);
    if (!midi_) return kMidiInvalidHandle;
    failed_.store(false);
    midi_->sendMessage(message.data(), message.size());
    return failed_.load() ? kMidiError : kMidiOk;
}

}  // namespace tavrix::midi
