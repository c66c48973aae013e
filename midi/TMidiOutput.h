#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "midi/MidiServices.h"
#include "midi/TMidiDevices.h"

namespace tavrix::midi {

// The system's MIDI output ports. The constructor enumerates them (raises MidiError when the
// system fails to describe one). While lastProbeResult (owned by the caller, outliving this
// list) is kMidiBadDeviceId, the sends send nothing.
class TMidiOutput : public TMidiDevices {
  public:
    TMidiOutput(MidiServices& services, const std::atomic<int32_t>& lastProbeResult);
    // Closes the ports still open; errors in doing so are dropped.
    ~TMidiOutput() override;

    // Opens port Index; an open port stays as it is. Safe against a concurrent on-demand open
    // of the same port by SendShortMessage on the MIDI thread.
    void OpenDevice(int32_t Index) override;
    // Closes port Index. A closed port raises the system's invalid-handle text.
    void CloseDevice(int32_t Index) override;

    // Opens the port on demand, then sends Status + Data1 << 8 + Data2 << 16. Every error,
    // the index error included, is dropped; LastResult keeps a failed call's code.
    void SendShortMessage(int32_t Index, uint8_t Status, uint8_t Data1, uint8_t Data2) noexcept;
    // Converts SysEx hex text with HexTextToStream and sends it with SendSysExStream.
    void SendSysExText(int32_t Index, std::string_view Text) noexcept;
    // Sends Stream as one long message on an open port (a closed port sends nothing); every
    // error is dropped. Returns when the system is done with the bytes.
    void SendSysExStream(int32_t Index, std::span<const uint8_t> Stream) noexcept;

  private:
    MidiOutHandle OutHandle(int32_t Index) const;

    const std::atomic<int32_t>& lastProbeResult_;
};

}  // namespace tavrix::midi
