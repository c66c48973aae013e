// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/ParameterBlock.h"

namespace tavrix {

// The device's side of the protocol, without any transport: messages from the editor go in,
// the device's replies come out. Used by the built-in virtual device, the tests and the
// command-line simulator.
//
// It keeps a 39-byte parameter block (the factory table's at start) and answers:
//   identity request  F0 7E 00 06 01 F7     -> F0 7E 00 06 02 1A 34 major minor F7
//   dump request      F0 34 00 00 08 F7     -> F0 34 01 27, the block, F7
//   parameter dump    F0 34 00 27 .. F7     -> stores the block, F0 34 01 00 09 F7
// Zero bytes after the closing F7 are tolerated. Everything else is ignored, as is every
// message while the device is silent. Not thread-safe: the owner serialises the calls.
class VirtualTavrixQ7 {
  public:
    using Message = std::vector<uint8_t>;

    VirtualTavrixQ7();

    // The replies to one message, in the order the device sends them (none or one).
    std::vector<Message> Receive(std::span<const uint8_t> message);

    // The short messages the control (1..21, numbered as in the table) sends when the user
    // plays it, amount being the velocity or the position (0..127). A pad sends note on and
    // note off of its note on channel 0. The slider and the knobs send, on their channel, what
    // their DataType names: NOTE note on and off of Value, PC program change to Value, PITCH
    // BEND the amount as the bend's upper seven bits, AFTER TOUCH channel pressure, the CC
    // types control change Value. An unknown control or DataType sends nothing.
    std::vector<Message> PlayControl(int control, uint8_t amount) const;

    void SetFirmwareVersion(uint8_t major, uint8_t minor);
    // A silent device answers nothing (and stores nothing), like one that hangs.
    void SetSilent(bool silent) { silent_ = silent; }
    bool IsSilent() const { return silent_; }

    const ParameterBlock& Block() const { return block_; }
    void SetBlock(const ParameterBlock& block) { block_ = block; }

  private:
    ParameterBlock block_;
    uint8_t major_ = 1;
    uint8_t minor_ = 5;
    bool silent_ = false;
};

// The block of the factory table: the data bytes of its parameter dump.
ParameterBlock FactoryParameterBlock();

}  // namespace tavrix
