#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "midi/MidiCall.h"
#include "midi/ThreadedMidiServices.h"

namespace tavrix::midi {

// An in-process MIDI system with named ports, for tests, the demo and the built-in virtual
// device. Like a real system it calls input callbacks on a thread of its own, in the order the
// messages were injected, and numbers the ports by their position: removing a port moves the
// device identifiers of the ports after it. Ports are also known by the id that Add* returns,
// which never moves.
//
// All members may be called from any thread. The callback thread never calls a Sink.
class VirtualMidiServices final : public ThreadedMidiServices {
  public:
    // Receives every message sent on an output port, on the sending thread: a short message as
    // its 1 to 3 bytes (by its status), a long message as each complete MIDI message it holds
    // (see ForEachCompleteMessage). Must not call back into this object's output calls.
    using Sink = std::function<void(std::span<const uint8_t> bytes)>;

    VirtualMidiServices();
    // Stops the callback thread; messages not yet delivered are dropped.
    ~VirtualMidiServices() override;

    uint32_t AddInputPort(std::string name);
    uint32_t AddOutputPort(std::string name, Sink sink = {});
    // Later enumeration and capability queries no longer see the port; an open handle to it
    // stays valid until closed but receives nothing more.
    void RemoveInputPort(uint32_t id);

    // Queued for delivery on the callback thread, in order; dropped at delivery unless the
    // port is open and started (as a real system drops them).
    void InjectShortMessage(uint32_t inputId, uint8_t status, uint8_t data1, uint8_t data2);
    // Fills the port's queued buffers as a driver does: a full buffer is handed back and the
    // rest waits for the next queued buffer; the end of the message (its F7) hands back the
    // last one. Bytes that do not end in F7 are the first part of a message that goes on.
    void InjectSysEx(uint32_t inputId, std::vector<uint8_t> bytes);
    // Hands the port's queued buffer back with MIM_LONGERROR, as for a broken SysEx message.
    void InjectInvalidSysEx(uint32_t inputId);

    // Every later call of that kind returns code (until ClearFailures). A failed
    // InGetErrorText means "no text for this code".
    void FailCall(MidiCall call, MidiResult code);
    void ClearFailures();

    // Blocks until every message injected before the call was delivered or dropped, and the
    // callbacks for them returned. Must not be called on the callback thread.
    void WaitUntilIdle();

    bool IsInputOpen(uint32_t inputId) const;
    bool IsOutputOpen(uint32_t outputId) const;

    uint32_t InGetNumDevs() override;
    uint32_t OutGetNumDevs() override;
    MidiResult InGetDevCaps(uint32_t deviceId, std::string& name) override;
    MidiResult OutGetDevCaps(uint32_t deviceId, std::string& name) override;

  private:
    struct Ports;

    MidiResult OpenSystemInput(uint32_t deviceId, InputFeed& feed,
                               std::unique_ptr<SystemInput>& port) override;
    MidiResult OpenSystemOutput(uint32_t deviceId, std::unique_ptr<SystemOutput>& port) override;
    MidiResult InjectedFailure(MidiCall call) const override;

    // Outlives every open port: the destructor closes them before the members go.
    std::unique_ptr<Ports> ports_;
};

}  // namespace tavrix::midi
