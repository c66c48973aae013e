// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "midi/TMidiDevices.h"
#include "midi/driver/MidiDriver.h"
#include "midi/driver/ProbeResult.h"

namespace tavrix::midi {

// The system's MIDI output ports. The constructor lists them (raises MidiError when the system
// fails to). While lastProbeResult (owned by the caller, outliving this list) is
// ProbeResult::PortGone, the sends send nothing.
class TMidiOutput : public TMidiDevices {
  public:
    TMidiOutput(MidiDriver& driver, const std::atomic<ProbeResult>& lastProbeResult);
    // Stops the note route and closes the ports still open; errors in doing so are dropped.
    ~TMidiOutput() override;

    // Opens port Index; an open port stays as it is. Safe against a concurrent on-demand open
    // of the same port by SendShortMessage on the MIDI thread.
    void OpenDevice(int32_t Index) override;
    // Closes port Index. A closed port raises the system's invalid-handle text.
    void CloseDevice(int32_t Index) override;
    // Stops the note route and closes every port (errors in doing so are dropped), then lists
    // the system's ports again: the list follows ports that came and went. Raises the
    // listing's error; the list then keeps its entries, all closed. Window's thread, while no
    // other thread sends (the input ports, whose messages the monitor forwards, are closed).
    void Relist();

    // Opens the port on demand, then sends the message. Every error, the index error
    // included, is dropped; LastResult keeps a failed call's code.
    void SendShortMessage(int32_t Index, uint8_t Status, uint8_t Data1, uint8_t Data2) noexcept;
    // Converts SysEx hex text with HexTextToStream and sends it with SendSysExStream.
    void SendSysExText(int32_t Index, std::string_view Text) noexcept;
    // Sends the complete MIDI messages Stream holds (see ForEachCompleteMessage) on an open
    // port (a closed port sends nothing); every error is dropped.
    void SendSysExStream(int32_t Index, std::span<const uint8_t> Stream) noexcept;

    // Asks the system to forward the note messages of every open input port to the open port
    // Index itself, within its own cycle. True when it does; the caller then leaves the
    // forwarding to it. The route ends when the port closes, and pauses while the probe
    // result is ProbeResult::PortGone (see ProbeResultChanged).
    bool RouteNotesTo(int32_t Index);
    bool RoutesNotesInSystem() const { return routed_.load(); }
    // Called after lastProbeResult changed.
    void ProbeResultChanged();

  private:
    std::shared_ptr<MidiOutputPort> OpenPort(int32_t Index) const;
    bool SendingStopped() const;
    void StopRoute();
    void CloseEveryPort() noexcept;

    const std::atomic<ProbeResult>& lastProbeResult_;
    mutable std::mutex portsMutex_;  // guards ports_ and the route
    std::vector<std::shared_ptr<MidiOutputPort>> ports_;
    std::shared_ptr<MidiOutputPort> routeTarget_;
    std::atomic<bool> routed_{false};
};

}  // namespace tavrix::midi
