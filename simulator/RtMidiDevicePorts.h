// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include <RtMidi.h>

#include "midi/driver/MessageRing.h"
#include "simulator/DevicePorts.h"
#include "simulator/WakeupPipe.h"

namespace tavrix::simulator {

// The simulated device's two ports on ALSA, through RtMidi: a virtual input and a virtual output
// port, both named kPortName, of clients named kPortName too (the editor names an ALSA port
// after its client, so it sees "Tavrix-Q7" for both). RtMidi hands on each message whole.
//
// Threads: RtMidi calls the input callback on its own thread (on JACK inside the real-time
// process callback); it only copies the message into the ring and notifies the wake-up pipe.
// Everything else runs on the owner's thread.
class RtMidiDevicePorts final : public DevicePorts {
  public:
    // Longer than every message of the device's protocol (47 bytes at most); longer messages
    // are dropped and counted.
    static constexpr std::size_t kLongestMessage = 256;

    // api: RtMidi::LINUX_ALSA. Throws std::runtime_error with RtMidi's
    // text when the MIDI system cannot be reached or a port cannot be registered.
    RtMidiDevicePorts(RtMidi::Api api, midi::MessageRing& received, const WakeupPipe& wakeup);
    // Closes both ports before the RtMidi objects go, so no last message is lost.
    ~RtMidiDevicePorts() override;

    // Sends one complete message on the output port; errors are counted, not thrown.
    void Send(std::span<const uint8_t> message) override;

    // Errors RtMidi reported after the ports were opened (on either thread), and messages too
    // long for the device.
    std::size_t LaterErrorCount() const noexcept override { return laterErrors_.load(); }

  private:
    static void OnInput(double timeStamp, std::vector<unsigned char>* message, void* self) noexcept;
    static void OnError(RtMidiError::Type type, const std::string& text, void* self);
    void ThrowIfOpeningFailed(const char* what);

    midi::MessageRing& received_;
    const WakeupPipe& wakeup_;
    const std::thread::id ownerThread_ = std::this_thread::get_id();
    // Both used on the owner's thread only: errors while the ports open are thrown from the
    // constructor, later ones counted.
    std::string openingError_;
    bool opened_ = false;
    std::atomic<std::size_t> laterErrors_{0};
    std::unique_ptr<RtMidiIn> input_;
    std::unique_ptr<RtMidiOut> output_;
};

}  // namespace tavrix::simulator
