#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "midi/MidiServices.h"
#include "midi/TMidiDevices.h"
#include "midi/TSysExData.h"

namespace tavrix::midi {

// The system's MIDI input ports. The constructor enumerates them (raises MidiError when the
// system fails to describe one). Open ports deliver short messages to OnMidiData and SysEx
// bytes, at most SysExBufferSize at a time, to OnSysExData.
class TMidiInput : public TMidiDevices {
  public:
    explicit TMidiInput(MidiServices& services);
    // Closes the ports still open; errors in doing so are dropped.
    ~TMidiInput() override;

    // Opens port Index, queues its buffer and starts it; an open port stays as it is.
    void OpenDevice(int32_t Index) override;
    // Stops, resets and closes port Index; a closed port stays as it is.
    void CloseDevice(int32_t Index) override;

    // Handlers, installed before any port opens and left alone while ports are open. Called on
    // the MIDI thread; exceptions they throw are dropped there. Stream is valid only during
    // the call.
    std::function<void(int32_t Port, uint8_t Status, uint8_t Data1, uint8_t Data2)> OnMidiData;
    std::function<void(int32_t Port, std::span<const uint8_t> Stream)> OnSysExData;

  private:
    void MidiInCallback(uint32_t message, uintptr_t instance, uintptr_t param1) noexcept;
    void DoSysExData(int32_t Index);
    void DropInvalidSysEx(int32_t Index);
    void DeliverSysEx(int32_t Index, std::span<const uint8_t> stream) noexcept;
    void QueueBuffer(int32_t Index, TSysExData& data);
    MidiInHandle InHandle(int32_t Index) const;

    std::vector<std::unique_ptr<TSysExData>> SysExBuffers;
};

}  // namespace tavrix::midi
