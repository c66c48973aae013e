#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "midi/InputFeed.h"
#include "midi/MidiCall.h"
#include "midi/MidiServices.h"
#include "midi/WakeupSemaphore.h"

namespace tavrix::midi {

// The part of a MIDI system that every back-end shares: handles, the queued receive buffers of
// input ports, the callback thread and the long-message rule. A back-end adds enumeration and
// the system's own ports (SystemInput, SystemOutput).
//
// Input: the back-end pushes each message of an open input port into the port's InputFeed on
// its own thread (lock-free). The callback thread takes them out in order and calls the
// port's callback: MIM_DATA for a short message; for SysEx bytes it fills the queued buffers
// one after the other, handing each back with MIM_LONGDATA when it is full and at the end of
// the message (its F7); bytes that do not end a message wait in the buffer for the rest. Bytes for
// which no buffer is queued are dropped, as a driver drops them.
//
// Handles are numbers that are never reused, so a stale handle is recognised
// (kMidiInvalidHandle) and never dereferenced. Every call may come from any thread.
class ThreadedMidiServices : public MidiServices {
  public:
    // The back-end's open input port; it pushes into the feed it was opened with until it is
    // destroyed, and not after.
    struct SystemInput {
        virtual ~SystemInput() = default;
    };
    // The back-end's open output port. Send gets one complete MIDI message; calls on one port
    // never overlap.
    struct SystemOutput {
        virtual ~SystemOutput() = default;
        virtual MidiResult Send(std::span<const uint8_t> message) = 0;
    };

    ~ThreadedMidiServices() override;

    MidiResult InOpen(MidiInHandle& handle, uint32_t deviceId, MidiInCallback callback,
                      uintptr_t instance) final;
    MidiResult InPrepareHeader(MidiInHandle handle, MidiBufferHeader& header) final;
    MidiResult InAddBuffer(MidiInHandle handle, MidiBufferHeader& header) final;
    MidiResult InStart(MidiInHandle handle) final;
    // Returns once no callback for the port runs any more (unless called on the callback
    // thread itself).
    MidiResult InStop(MidiInHandle handle) final;
    MidiResult InReset(MidiInHandle handle) final;
    MidiResult InUnprepareHeader(MidiInHandle handle, MidiBufferHeader& header) final;
    // Refused with kMidiStillPlaying while a buffer is queued.
    MidiResult InClose(MidiInHandle handle) final;
    MidiResult InGetErrorText(MidiResult code, std::string& text) final;

    MidiResult OutOpen(MidiOutHandle& handle, uint32_t deviceId) final;
    MidiResult OutShortMsg(MidiOutHandle handle, uint32_t message) final;
    MidiResult OutPrepareHeader(MidiOutHandle handle, MidiBufferHeader& header) final;
    // Sends the complete MIDI messages the bytes hold (ForEachCompleteMessage) and marks the
    // header done before it returns.
    MidiResult OutLongMsg(MidiOutHandle handle, MidiBufferHeader& header) final;
    MidiResult OutUnprepareHeader(MidiOutHandle handle, MidiBufferHeader& header) final;
    MidiResult OutClose(MidiOutHandle handle) final;

    // Messages of input ports dropped because a feed was full, over the life of the system.
    uint64_t InputOverflows() const;

  protected:
    // feedCapacity: bytes of each input port's ring.
    explicit ThreadedMidiServices(std::size_t feedCapacity);

    virtual MidiResult OpenSystemInput(uint32_t deviceId, InputFeed& feed,
                                       std::unique_ptr<SystemInput>& port) = 0;
    virtual MidiResult OpenSystemOutput(uint32_t deviceId, std::unique_ptr<SystemOutput>& port) = 0;
    // The result the call is made to give instead of its own; kMidiOk lets it run.
    virtual MidiResult InjectedFailure(MidiCall) const { return kMidiOk; }

    // Blocks until every message pushed before the call was delivered or dropped, and the
    // callbacks for them returned.
    void WaitForCallbacks();
    // Closes the ports still open and ends the callback thread. A back-end's destructor calls
    // it first, while its own state is still whole.
    void Shutdown();

  private:
    struct InputPort;
    struct OutputPort;

    std::shared_ptr<InputPort> FindInput(MidiInHandle handle) const;
    std::shared_ptr<OutputPort> FindOutput(MidiOutHandle handle) const;
    MidiResult SendOnPort(OutputPort& port, std::span<const uint8_t> message);
    void Wake() noexcept;
    void RunCallbackThread();
    void DeliverPending();
    void Deliver(InputPort& port, InputFeed::Kind kind, std::span<const uint8_t> bytes);
    void DeliverSysEx(InputPort& port, std::span<const uint8_t> bytes);
    void DeliverInvalidSysEx(InputPort& port);
    void HandBackQueuedBuffers(InputPort& port);
    // Runs task on the callback thread after everything pushed or posted before it, and waits
    // for it; runs it at once when called on the callback thread.
    void RunOnCallbackThread(const std::function<void()>& task);
    bool OnCallbackThread() const { return std::this_thread::get_id() == thread_.get_id(); }

    const std::size_t feedCapacity_;
    mutable std::mutex portsMutex_;
    std::map<uintptr_t, std::shared_ptr<InputPort>> inputs_;
    std::map<uintptr_t, std::shared_ptr<OutputPort>> outputs_;
    uintptr_t nextHandle_ = 1;
    std::atomic<uint64_t> closedOverflows_{0};

    std::mutex tasksMutex_;
    std::deque<std::function<void()>> tasks_;
    WakeupSemaphore wakeups_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace tavrix::midi
