#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "midi/MidiServices.h"

namespace tavrix::midi {

inline constexpr uint32_t SysExBufferSize = 2048;

// The SysEx receive state of one input port: the one buffer the port queues with the system,
// its header, and the stream in which a returned buffer's bytes are collected before they are
// delivered. Touched only on the MIDI thread while the port is open, and on the window's
// thread while it opens or closes. Not copyable: Header points into Buffer.
struct TSysExData {
    TSysExData();
    TSysExData(const TSysExData&) = delete;
    TSysExData& operator=(const TSysExData&) = delete;

    std::vector<uint8_t> Stream;
    MidiBufferHeader Header;
    std::array<uint8_t, SysExBufferSize> Buffer{};
    // Set while the port closes: the buffer the reset hands back is delivered but not queued
    // again, so that it can be unprepared and the port closed.
    std::atomic<bool> Closing{false};
};

}  // namespace tavrix::midi
