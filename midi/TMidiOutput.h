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
    // Lists the system's ports again, so that the list follows ports that came and went: a
    // port that is still there keeps its place in the system's order and, if it is open, stays
    // open as it is, with the note route to it; the ports that went are closed (errors in doing
    // so are dropped), a route to one of them ends. Raises the listing's error and then changes
    // nothing. Window's thread; sends on the MIDI thread may go on meanwhile.
    void Relist();

    // Opens the port on demand, then sends the message. Every error, the index error
    // included, is dropped; LastResult keeps a failed call's code.
    void SendShortMessage(int32_t Index, uint8_t Status, uint8_t Data1, uint8_t Data2) noexcept;
    // Converts SysEx hex text with HexTextToStream and sends it with SendSysExStream.
    void SendSysExText(int32_t Index, std::string_view Text) noexcept;
    // Sends the bytes of Stream as one long message on an open port, in the form the system
    // takes it (MidiOutputPort::SendLong); a closed port sends nothing. Every error is dropped.
    void SendSysExStream(int32_t Index, std::span<const uint8_t> Stream) noexcept;

    // Asks the system to forward the note messages of every open input port to the open port
    // Index itself, within its own cycle. True when it does; the caller then leaves the
    // forwarding to it. The route ends when the port closes, and pauses while the probe
    // result is ProbeResult::PortGone (see ProbeResultChanged).
    bool RouteNotesTo(int32_t Index);
    bool RoutesNotesInSystem() const { return routed_.load(); }
    // Ends the route; its port stays open.
    void EndNoteRoute();
    // Called after lastProbeResult changed.
    void ProbeResultChanged();

  private:
    // The open port Index, null while it is closed; raises the index error outside the list.
    std::shared_ptr<MidiOutputPort> OpenPort(int32_t Index) const;
    bool SendingStopped() const;
    // With portsMutex_ held.
    void EndRouteTo(const std::shared_ptr<MidiOutputPort>& port);
    void CloseEveryPort() noexcept;

    const std::atomic<ProbeResult>& lastProbeResult_;
    // Guards ports_, the route and, since the MIDI thread opens ports on demand while the
    // window's thread may relist, the entries: off the window's thread they are read under it
    // only, and a relist replaces them under it.
    mutable std::mutex portsMutex_;
    std::vector<std::shared_ptr<MidiOutputPort>> ports_;
    std::shared_ptr<MidiOutputPort> routeTarget_;
    std::atomic<bool> routed_{false};
};

}  // namespace tavrix::midi
