// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MidiInputParser.h"

#include <cstring>

#include "midi/driver/CompleteMidiMessages.h"

namespace tavrix::midi {

// Sorts the bytes of one port into short messages and SysEx pieces and hands them to the receiver.
// A feed that is itself one whole SysEx message goes on unchanged; anything else passes through a
// loop that copies SysEx data in runs and takes other bytes singly. Whether a SysEx message is
// open decides if a byte lands in piece_ or in message_. This state lasts from one feed to the
// next, so feeds must come in the order received.
void MidiInputParser::Feed(std::span<const uint8_t> bytes) noexcept {
    if (!inSysEx_ && IsWholeSysExPiece(bytes)) {
        // As the byte-wise way would leave it: no short message in progress.
        expected_ = 0;
        receiver_.SysExPiece(bytes);
        return;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (inSysEx_) {
            // The data bytes of a SysEx message go into the piece as one run.
            std::size_t run = 0;
            const std::size_t room = piece_.size() - pieceSize_;
            while (run < room && at + run < bytes.size() && !IsStatusByte(bytes[at + run])) ++run;
            if (run > 0) {
                std::memcpy(piece_.data() + pieceSize_, bytes.data() + at, run);
                pieceSize_ += run;
                at += run;
                if (pieceSize_ == piece_.size()) DeliverPiece();
                continue;
            }
        }
        FeedByte(bytes[at++]);
    }
}

bool MidiInputParser::IsWholeSysExPiece(std::span<const uint8_t> bytes) noexcept {
    if (bytes.size() < 2 || bytes.size() > kSysExPieceBytes || bytes.front() != kSysExStart ||
        bytes.back() != kSysExEnd) {
        return false;
    }
    for (std::size_t i = 1; i + 1 < bytes.size(); ++i) {
        if (IsStatusByte(bytes[i])) return false;
    }
    return true;
}

void MidiInputParser::FeedByte(uint8_t byte) noexcept {
    if (IsRealTimeByte(byte)) {
        receiver_.ShortMessage(byte, 0, 0);
        return;
    }
    if (inSysEx_) {
        FeedSysExByte(byte);
        return;
    }
    if (IsStatusByte(byte)) {
        StartMessage(byte);
    } else if (expected_ != 0) {
        message_[messageSize_++] = byte;
    }
    // Tested after both branches, because a message of one byte is complete as soon as
    // StartMessage has run. For 90 3C 40 the test holds at the third byte, and the receiver gets
    // all three at once.
    if (expected_ != 0 && messageSize_ == expected_) {
        receiver_.ShortMessage(message_[0], message_[1], message_[2]);
        expected_ = 0;
    }
}

void MidiInputParser::FeedSysExByte(uint8_t byte) noexcept {
    if (IsStatusByte(byte) && byte != kSysExEnd) {
        // Abandon clears inSysEx_, so feeding the byte again takes the path of a new message and
        // cannot come back here.
        Abandon();
        FeedByte(byte);
        return;
    }
    piece_[pieceSize_++] = byte;
    if (byte == kSysExEnd) {
        inSysEx_ = false;
        DeliverPiece();
    } else if (pieceSize_ == piece_.size()) {
        DeliverPiece();
    }
}

void MidiInputParser::StartMessage(uint8_t status) noexcept {
    message_ = {status, 0, 0};
    messageSize_ = 1;
    if (status == kSysExStart) {
        expected_ = 0;
        inSysEx_ = true;
        piece_[0] = status;
        pieceSize_ = 1;
        return;
    }
    expected_ = static_cast<std::size_t>(ShortMessageLength(status));
}

void MidiInputParser::DeliverPiece() noexcept {
    const std::size_t size = pieceSize_;
    pieceSize_ = 0;
    if (size > 0) receiver_.SysExPiece(std::span<const uint8_t>(piece_.data(), size));
}

void MidiInputParser::Flush() noexcept {
    DeliverPiece();
    inSysEx_ = false;
    expected_ = 0;
}

// Pieces delivered earlier stay with the receiver, which then gets no F7 for them.
void MidiInputParser::Abandon() noexcept {
    pieceSize_ = 0;
    inSysEx_ = false;
}

}  // namespace tavrix::midi
