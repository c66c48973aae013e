// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "midi/driver/MidiPortInfo.h"
#include "midi/driver/MidiResult.h"

namespace tavrix::midi {

// Receives the messages of one open input port, on the system's input thread (never the
// window's): each short message, and SysEx as bytes in pieces of at most kSysExPieceBytes. A
// piece ends at the message's F7, when it is full, or when the port closes; the pieces of a
// long message follow one another and are not joined. Both calls must return quickly and must
// not throw.
class MidiReceiver {
  public:
    virtual ~MidiReceiver() = default;
    // Data bytes a message does not have are 0.
    virtual void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept = 0;
    // piece is valid only during the call.
    virtual void SysExPiece(std::span<const uint8_t> piece) noexcept = 0;
};

inline constexpr std::size_t kSysExPieceBytes = 2048;

// An open input port. Close ends the connection: the part of a SysEx message received so far
// is delivered, then no call reaches the receiver any more.
class MidiInputPort {
  public:
    virtual ~MidiInputPort() = default;
    virtual MidiResult Close() = 0;
};

// An open output port. Calls on one port may come from several threads.
class MidiOutputPort {
  public:
    virtual ~MidiOutputPort() = default;
    // Sends the 1 to 3 bytes the status byte's message has; kMidiInvalidParam for a data byte,
    // F0 or F7.
    MidiResult SendShort(uint8_t status, uint8_t data1, uint8_t data2);
    // One complete SysEx message, F0 through F7.
    MidiResult SendSysEx(std::span<const uint8_t> message) { return Send(message); }
    // A long message as the editor's SysEx texts give it: a SysEx message and the zero bytes
    // that follow its F7. By default it goes out as the complete MIDI messages it holds, one
    // event each, and the bytes after the F7 are dropped (see ForEachCompleteMessage): on ALSA
    // and JACK an event must be one MIDI message, the bridges drop such bytes anyway, and peers
    // that join SysEx events until one ends in F7 would hold the message back. A system whose
    // long message is a buffer of bytes (WinMM) sends them as they are.
    virtual MidiResult SendLong(std::span<const uint8_t> bytes);
    virtual MidiResult Close() = 0;

  protected:
    // One complete MIDI message.
    virtual MidiResult Send(std::span<const uint8_t> message) = 0;
};

// The ports a program shows as a device of its own (the simulator), within the driver's client,
// whose name is given when the driver is opened.
struct DevicePortNames {
    std::string capture;   // what the device sends: JACK's output port; ALSA's one port
    std::string playback;  // what the device receives: JACK's input port
    std::string alias;     // JACK: set on both ports; empty for none
};

// One MIDI system (ALSA, JACK, the in-process virtual one). Every call may come from any
// thread. The driver outlives the ports it opened.
class MidiDriver {
  public:
    virtual ~MidiDriver() = default;

    // The system's ports as they are now, the editor's own left out, each list named as a
    // whole (NameListedPorts): a port's name may depend on the ports beside it.
    virtual MidiResult ListInputs(std::vector<MidiPortInfo>& ports) = 0;
    virtual MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) = 0;

    // receiver must outlive the open port.
    virtual MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                                 std::unique_ptr<MidiInputPort>& port) = 0;
    virtual MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) = 0;

    // Asks the system to forward every note-off and note-on (0x80..0x9F) of every open input
    // port to target itself, in its own cycle (target null: stop). False when the system has no
    // such route; the caller then forwards the notes itself. target must stay open while it is
    // routed to.
    virtual bool RouteNotesTo(MidiOutputPort* target) = 0;

    // Shows a device's port pair to the system's other programs, as the system shows a USB
    // device: on JACK an output port (capture) and an input port (playback) of the driver's
    // client, on ALSA one port of the client both ways (capture). What other programs send to
    // the device reaches receiver, as from an open input; output sends from the device.
    // kMidiNotSupported where the system has no such ports (the virtual system's devices are
    // added by its own calls). receiver must outlive the ports.
    virtual MidiResult PublishDevice(const DevicePortNames& names, MidiReceiver& receiver,
                                     std::unique_ptr<MidiInputPort>& input,
                                     std::unique_ptr<MidiOutputPort>& output);

    // Called on a thread of the system whenever ports come or go (replaces an earlier one;
    // empty: none). False when the system does not tell.
    virtual bool NotifyPortChanges(std::function<void()> changed) = 0;

    // The system went away (a JACK server that stopped): what it lists or opens is no longer
    // real, and its ports' calls fail. Its port-change listener is told as well.
    virtual bool Lost() const { return false; }

    // SysEx bytes and short messages that arrived faster than the receivers took them and were
    // dropped, over the life of the driver.
    virtual uint64_t DroppedInput() const = 0;
};

}  // namespace tavrix::midi
