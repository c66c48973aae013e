// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/ParameterBlock.h"
#include "model/ParaTable.h"

namespace tavrix {

// The SysEx messages the editor and the device exchange. Texts are SysEx hex text: two
// upper-case hex digits per byte, each followed by one blank. The port layer drops the last
// pair of a text when it sends it, so the texts built here end in "00 00 00 00" and make F7
// followed by three zero bytes: the long message the device receives on Windows. ALSA and JACK
// carry the F0..F7 message alone (see MidiOutputPort::SendLong).

inline constexpr std::string_view IdentityRequestText = "F0 7E 00 06 01 F7 00 00 00 00";
inline constexpr std::string_view DumpRequestText = "F0 34 00 00 08 F7 00 00 00 00";

// Entry v is v as two upper-case hex digits and one blank, "00 " .. "7F ".
extern const std::array<std::string_view, 128> HexByteTexts;

// The parameter dump of the table: "F0 34 00 27 ", the 39 bytes of ParameterBlockFromTable,
// "F7 00 00 00 00" (143 characters). Reads the table only.
std::string BuildDumpText(const ParaTable& table);

// ---- Received messages ------------------------------------------------------------------

inline constexpr std::size_t kSysExTokenCount = 50;

// The last received message, one token per position: token i is byte i of the message, or
// nothing past the message's end. Bytes from position 50 on are not kept. The tokens are the
// message's bytes, not their hex text: every test below compares a byte, and nothing reads
// the text.
using SysExToken = std::optional<uint8_t>;
using SysExTokens = std::array<SysExToken, kSysExTokenCount>;

// Rewrites all 50 tokens from the message.
void SplitIntoTokens(std::span<const uint8_t> message, SysExTokens& tokens);

// Each test compares fixed positions with fixed bytes, exactly, and looks at nothing else.
// Identity reply: F0 7E ?? 06 ?? 1A 34 major minor F7.
bool IsIdentityReply(const SysExTokens& tokens);
// Dump acknowledgement: F0 34 01 00 09 F7.
bool IsDumpAcknowledgement(const SysExTokens& tokens);
// Device dump: F0 34 01 27, 39 data bytes, F7 at position 43.
bool IsDeviceDump(const SysExTokens& tokens);

// The data bytes at positions 4..42 of a dump, the device's or the editor's, read from the
// message itself. Nothing when one of them is 80 hex or more: a data byte of a MIDI message is
// 7-bit, so a status or real-time byte among them means the message was damaged on its way
// and carries no table. Nothing either when the message is too short to hold them.
std::optional<ParameterBlock> ParameterBlockOfDump(std::span<const uint8_t> dump);

// Firmware version of an identity reply: minor + 100 * major, from tokens 7 and 8.
// Precondition: IsIdentityReply(tokens).
int32_t FirmwareVersionFromTokens(const SysExTokens& tokens);

// "FW: V" and version / 100 with two decimals, written with the given decimal separator:
// 105 gives "FW: V1.05", 110 (major 01, minor 0A) "FW: V1.10".
std::string FirmwareVersionText(int32_t version, std::string_view decimalSeparator);

// ---- The device's side of the exchange, as bytes ---------------------------------------

inline constexpr uint8_t kSysExStart = 0xF0;
inline constexpr uint8_t kSysExEnd = 0xF7;

// F0 7E 00 06 02 1A 34 major minor F7.
std::vector<uint8_t> IdentityReplyMessage(uint8_t major, uint8_t minor);
// F0 34 01 00 09 F7.
std::vector<uint8_t> DumpAcknowledgementMessage();
// F0 34 01 27, the 39 bytes, F7 (44 bytes).
std::vector<uint8_t> DeviceDumpMessage(const ParameterBlock& block);

// What the device makes of a message the editor sent. Bytes after the F7 are tolerated only
// when they are zeros, which is what the port layer's conversion leaves there.
enum class EditorRequest { None, IdentityRequest, DumpRequest, ParameterDump };
struct ParsedRequest {
    EditorRequest kind = EditorRequest::None;
    ParameterBlock block;  // for ParameterDump
};
ParsedRequest ParseEditorRequest(std::span<const uint8_t> message);

}  // namespace tavrix
