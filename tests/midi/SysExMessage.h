// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrix::midi {

// A complete SysEx message of size bytes, F0 through F7, whose data bytes count up (modulo
// 0x7F), so that a piece out of place or missing shows.
inline std::vector<uint8_t> SysExMessage(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i % 0x7F);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

}  // namespace tavrix::midi
