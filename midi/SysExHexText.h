// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::midi {

// SysEx hex text: each byte as two upper-case hexadecimal digits followed by one blank, the
// last byte included ("F0 7E 00 06 01 F7 "). The empty stream gives the empty text.
std::string StreamToHexText(std::span<const uint8_t> Stream);

// Fills Stream with the bytes of Text: blanks (0x20) are removed, letters of either case are
// read, and every character that is no hexadecimal digit counts as 0. The last complete pair
// and a lone character left at an odd length are never converted, so a text of n pairs gives
// n - 1 bytes: every text the editor sends ends in "F7 00 00 00 00" and gives F7 followed by
// three zero bytes, which only the Windows system sends on (see MidiOutputPort::SendLong).
void HexTextToStream(std::string_view Text, std::vector<uint8_t>& Stream);

}  // namespace tavrix::midi
