// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/ParaTable.h"
#include "model/TParaRecord.h"

namespace tavrix {

// A preset file is kPresetRecordCount records of kPresetRecordSize bytes, record 1 first, with
// no header. Integers are little-endian signed 32-bit; each name is a length byte followed by
// kMaxNameLength ANSI bytes.
inline constexpr std::size_t kPresetRecordSize = 216;
inline constexpr std::size_t kPresetRecordCount = 21;
inline constexpr std::size_t kPresetFileSize = kPresetRecordSize * kPresetRecordCount;  // 4536

// Encodes one record field by field. A name longer than kMaxNameLength bytes is cut to it;
// the bytes after each name's text and the two alignment bytes are zero.
std::array<uint8_t, kPresetRecordSize> EncodePresetRecord(const TParaRecord& record);

// Decodes one record with its values as stored (no bounds applied); a stored name length
// above kMaxNameLength counts as kMaxNameLength.
TParaRecord DecodePresetRecord(std::span<const uint8_t, kPresetRecordSize> bytes);

// The length bytes of the two names as stored, before the reader cuts them to kMaxNameLength.
struct StoredNameLengths {
    std::size_t ParaName = 0;
    std::size_t NameEditor = 0;
};
StoredNameLengths NameLengthsOf(std::span<const uint8_t, kPresetRecordSize> bytes);

// The complete content of a preset file for the table: kPresetFileSize bytes.
std::vector<uint8_t> EncodePresetFile(const ParaTable& table);

}  // namespace tavrix
