// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// Turns the bytes one input port receives into the calls of its MidiReceiver: short messages
// as they complete, SysEx in pieces of at most kSysExPieceBytes. Holds one piece at most, so
// memory stays bounded whatever arrives (an F0 followed by endless data is delivered piece by
// piece). A real-time byte inside a SysEx message is delivered on its own; any other status
// byte there ends the message as broken: its unfinished piece is dropped. Data bytes without
// a status byte are dropped (the systems deliver whole messages, no running status). A whole
// SysEx message that arrives in one feed and fits a piece is handed on as the bytes given,
// without passing through the piece.
//
// Used on one thread at a time.
class MidiInputParser {
  public:
    explicit MidiInputParser(MidiReceiver& receiver) : receiver_(receiver) {}

    // bytes: what the system gave, one or more messages or a part of a SysEx message.
    void Feed(std::span<const uint8_t> bytes) noexcept;
    // The port closes: the part of a SysEx message held so far is delivered.
    void Flush() noexcept;
    // The system reported the SysEx message in progress as broken: its part is dropped.
    void Abandon() noexcept;

  private:
    // F0, data bytes only, F7, within a piece's size.
    static bool IsWholeSysExPiece(std::span<const uint8_t> bytes) noexcept;
    void FeedByte(uint8_t byte) noexcept;
    void FeedSysExByte(uint8_t byte) noexcept;
    void StartMessage(uint8_t status) noexcept;
    void DeliverPiece() noexcept;

    MidiReceiver& receiver_;
    bool inSysEx_ = false;
    std::size_t pieceSize_ = 0;
    std::array<uint8_t, kSysExPieceBytes> piece_;
    std::array<uint8_t, 3> message_{};
    std::size_t messageSize_ = 0;
    std::size_t expected_ = 0;  // 0: no short message in progress
};

}  // namespace tavrix::midi
