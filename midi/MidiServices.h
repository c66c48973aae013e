#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tavrix::midi {

// The system's MIDI services as the port layer uses them: port enumeration, input ports with a
// queued receive buffer and a callback, output ports for short and long messages, and error
// texts. Each back-end (RtMidi for ALSA/JACK/CoreMIDI/WinMM, the in-process virtual system)
// implements this one interface.

using MidiResult = uint32_t;

// Result codes. The values are those a Windows system reports, so that texts and tests speak
// of the same numbers on every platform.
inline constexpr MidiResult kMidiOk = 0;
inline constexpr MidiResult kMidiError = 1;
inline constexpr MidiResult kMidiBadDeviceId = 2;
inline constexpr MidiResult kMidiAllocated = 4;
inline constexpr MidiResult kMidiInvalidHandle = 5;
inline constexpr MidiResult kMidiNoDriver = 6;
inline constexpr MidiResult kMidiNoMemory = 7;
inline constexpr MidiResult kMidiNotSupported = 8;
inline constexpr MidiResult kMidiBadErrorNumber = 9;
inline constexpr MidiResult kMidiInvalidParam = 11;
inline constexpr MidiResult kMidiUnprepared = 64;
inline constexpr MidiResult kMidiStillPlaying = 65;
inline constexpr MidiResult kMidiNotReady = 67;

// Messages passed to an input callback.
inline constexpr uint32_t kMimOpen = 0x3C1;
inline constexpr uint32_t kMimClose = 0x3C2;
inline constexpr uint32_t kMimData = 0x3C3;      // param1: short message packed in a word
inline constexpr uint32_t kMimLongData = 0x3C4;  // param1: address of the MidiBufferHeader
inline constexpr uint32_t kMimError = 0x3C5;
inline constexpr uint32_t kMimLongError = 0x3C6;  // param1: address of the MidiBufferHeader

// Header flags.
inline constexpr uint32_t kHeaderDone = 1;
inline constexpr uint32_t kHeaderPrepared = 2;
inline constexpr uint32_t kHeaderInQueue = 4;

// Longest port name the system's capability record holds (without the terminating NUL).
inline constexpr std::size_t kMaxPortNameLength = 31;

// Describes a buffer handed to the system: a receive buffer queued on an input port, or the
// bytes of one long message sent on an output port.
struct MidiBufferHeader {
    uint8_t* lpData = nullptr;
    uint32_t dwBufferLength = 0;
    uint32_t dwBytesRecorded = 0;
    uint32_t dwFlags = 0;
};

struct MidiInPort;
struct MidiOutPort;
using MidiInHandle = MidiInPort*;
using MidiOutHandle = MidiOutPort*;

// Called on the system's own MIDI thread (never the window's), with the instance value given
// to InOpen. Must not throw.
using MidiInCallback = std::function<void(MidiInHandle handle, uint32_t message, uintptr_t instance,
                                          uintptr_t param1, uintptr_t param2)>;

class MidiServices {
  public:
    virtual ~MidiServices() = default;

    virtual uint32_t InGetNumDevs() = 0;
    virtual uint32_t OutGetNumDevs() = 0;
    // The port's name, at most kMaxPortNameLength characters.
    virtual MidiResult InGetDevCaps(uint32_t deviceId, std::string& name) = 0;
    virtual MidiResult OutGetDevCaps(uint32_t deviceId, std::string& name) = 0;

    virtual MidiResult InOpen(MidiInHandle& handle, uint32_t deviceId, MidiInCallback callback,
                              uintptr_t instance) = 0;
    virtual MidiResult InPrepareHeader(MidiInHandle handle, MidiBufferHeader& header) = 0;
    virtual MidiResult InAddBuffer(MidiInHandle handle, MidiBufferHeader& header) = 0;
    virtual MidiResult InStart(MidiInHandle handle) = 0;
    virtual MidiResult InStop(MidiInHandle handle) = 0;
    // Hands every queued buffer back through the callback (kMimLongData, marked done, with the
    // bytes received so far) before it returns.
    virtual MidiResult InReset(MidiInHandle handle) = 0;
    virtual MidiResult InUnprepareHeader(MidiInHandle handle, MidiBufferHeader& header) = 0;
    virtual MidiResult InClose(MidiInHandle handle) = 0;
    // The text for an input or output result code; non-zero when the code has no text.
    virtual MidiResult InGetErrorText(MidiResult code, std::string& text) = 0;

    virtual MidiResult OutOpen(MidiOutHandle& handle, uint32_t deviceId) = 0;
    // Status in bits 0..7, first data byte in bits 8..15, second in bits 16..23.
    virtual MidiResult OutShortMsg(MidiOutHandle handle, uint32_t message) = 0;
    virtual MidiResult OutPrepareHeader(MidiOutHandle handle, MidiBufferHeader& header) = 0;
    // Sends the header's bytes as one long message; done (kHeaderDone) when the system is
    // finished with them.
    virtual MidiResult OutLongMsg(MidiOutHandle handle, MidiBufferHeader& header) = 0;
    virtual MidiResult OutUnprepareHeader(MidiOutHandle handle, MidiBufferHeader& header) = 0;
    virtual MidiResult OutClose(MidiOutHandle handle) = 0;
};

}  // namespace tavrix::midi
