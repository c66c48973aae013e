#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include <RtMidi.h>

#include "tools/DevicePorts.h"
#include "tools/MessageRing.h"
#include "tools/WakeupPipe.h"

namespace tavrix::tools {

// The simulated device's two ports on the system's MIDI: a virtual input and a virtual output
// port, both named kPortName, of clients named kPortName too (on JACK the two clients are
// "Tavrix-Q7" and "Tavrix-Q7-01", JACK's name for a second client of a taken name; the editor
// shows "Tavrix-Q7" for both).
//
// Threads: RtMidi calls the input callback on its own thread (on JACK inside the real-time
// process callback); it only copies the message into the ring and notifies the wake-up pipe.
// Everything else runs on the owner's thread.
class RtMidiDevicePorts final : public DevicePorts {
  public:
    static constexpr const char* kPortName = "Tavrix-Q7";

    // api: RtMidi::UNIX_JACK or RtMidi::LINUX_ALSA. Throws std::runtime_error with RtMidi's
    // text when the MIDI system cannot be reached or a port cannot be registered.
    RtMidiDevicePorts(RtMidi::Api api, MessageRing& received, const WakeupPipe& wakeup);
    // Closes both ports before the RtMidi objects go, so no last message is lost.
    ~RtMidiDevicePorts() override;

    // Sends one complete message on the output port; errors are counted, not thrown.
    void Send(std::span<const uint8_t> message) override;

    // Errors RtMidi reported after the ports were opened (on either thread).
    std::size_t LaterErrorCount() const noexcept override { return laterErrors_.load(); }

  private:
    static void OnInput(double timeStamp, std::vector<unsigned char>* message, void* self) noexcept;
    static void OnError(RtMidiError::Type type, const std::string& text, void* self);
    void ThrowIfOpeningFailed(const char* what);

    MessageRing& received_;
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

}  // namespace tavrix::tools
