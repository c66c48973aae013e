// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "midi/TMidiDevices.h"
#include "midi/TSysExData.h"
#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// The system's MIDI input ports. The constructor lists them (raises MidiError when the system
// fails to). Open ports deliver short messages to OnMidiData and SysEx bytes, in pieces of at
// most kSysExPieceBytes, to OnSysExData. The handlers are installed before any port opens and
// left alone while ports are open; they are called on the MIDI thread, exceptions they throw are
// dropped there, and Stream is valid only during the call.
class TMidiInput : public TMidiDevices, public MidiInputHandlers {
  public:
    explicit TMidiInput(MidiDriver& driver);
    // Closes the ports still open; errors in doing so are dropped.
    ~TMidiInput() override;

    // Opens port Index; an open port stays as it is.
    void OpenDevice(int32_t Index) override;
    // Closes port Index, delivering the part of a SysEx message received so far; a closed port
    // stays as it is. A close the system refuses leaves the port open.
    void CloseDevice(int32_t Index) override;
    // Lists the system's ports again, so that the list follows ports that came and went: a
    // port that is still there keeps its place in the system's order and, if it is open, stays
    // open as it is (its connections and what is on its way go on, and its messages come with
    // its new index); the ports that went are closed (errors in doing so are dropped). Raises
    // the listing's error and then changes nothing. Window's thread.
    void Relist();

  private:
    void CloseQuietly(int32_t Index) noexcept;

    std::vector<std::unique_ptr<TSysExData>> SysExBuffers;
    std::vector<std::unique_ptr<MidiInputPort>> ports_;
};

}  // namespace tavrix::midi
