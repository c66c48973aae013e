// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <span>

namespace tavrix::midi {

// Takes the short messages of the open input ports, on the MIDI thread.
class MidiDataHandler {
  public:
    virtual void HandleMidiData(int32_t Port, uint8_t Status, uint8_t Data1, uint8_t Data2) = 0;

  protected:
    // Not owned through this interface.
    ~MidiDataHandler() = default;
};

// Takes the SysEx bytes of the open input ports, in pieces, on the MIDI thread; Stream is
// valid only during the call.
class SysExDataHandler {
  public:
    virtual void HandleSysExData(int32_t Port, std::span<const uint8_t> Stream) = 0;

  protected:
    // Not owned through this interface.
    ~SysExDataHandler() = default;
};

// The input list's handlers, which every port's receive state calls with the port's index; what
// a handler that is not set would get is dropped. The MIDI thread reads the pointers without a
// lock: they are set before any input port opens and left alone while ports are open, and what
// they point to outlives every open port.
struct MidiInputHandlers {
    MidiDataHandler* OnMidiData = nullptr;
    SysExDataHandler* OnSysExData = nullptr;
};

}  // namespace tavrix::midi
