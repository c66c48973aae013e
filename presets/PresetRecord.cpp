// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/PresetRecord.h"

#include <algorithm>
#include <string_view>

namespace tavrix {
namespace {

// Byte offsets of the fields inside one record.
constexpr std::size_t kParaNameOffset = 0;
// 81 is one length byte plus 80 text bytes. The second name ends at byte 161, and bytes 162 and
// 163 pad the integers to a multiple of four.
constexpr std::size_t kNameEditorOffset = 81;
constexpr std::size_t kDataTypeOffset = 164;
constexpr std::size_t kControlModeOffset = 168;
constexpr std::size_t kValueOffset = 172;
constexpr std::size_t kChannelOffset = 176;
constexpr std::size_t kDisabledOffset = 180;
// From here to the record's end are 32 bytes, room for eight integers; a longer kGlobalFieldOrder
// would run past the record.
constexpr std::size_t kFirstGlobalOffset = 184;

using RecordBytes = std::array<uint8_t, kPresetRecordSize>;
using RecordView = std::span<const uint8_t, kPresetRecordSize>;

// Shifting an unsigned copy makes the byte order independent of the host: 300 is stored as 2C 01
// 00 00, and -1 as four FF bytes.
void PutInt32(RecordBytes& bytes, std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

int32_t GetInt32(RecordView bytes, std::size_t offset) {
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The byte is widened to unsigned before the shift, since a top byte of 80 or more (hex)
        // moved up 24 places would reach the sign bit of an int.
        bits |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

// A length byte followed by kMaxNameLength bytes; the unused tail stays zero.
void PutName(RecordBytes& bytes, std::size_t offset, std::string_view name) {
    // The cut counts bytes, not characters, and keeps a long name from running into the next
    // field.
    const std::size_t length = std::min(name.size(), kMaxNameLength);
    bytes[offset] = static_cast<uint8_t>(length);
    std::copy_n(name.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

std::string GetName(RecordView bytes, std::size_t offset) {
    // The length byte comes from the file and may be up to 255; uncut, the name at offset 81 could
    // be read up to byte 336 of a 216-byte record.
    const std::size_t length = std::min<std::size_t>(bytes[offset], kMaxNameLength);
    const auto* text = reinterpret_cast<const char*>(bytes.data() + offset + 1);
    // The explicit length is needed because no terminator is stored after a full 80-byte name.
    return std::string(text, length);
}

}  // namespace

std::array<uint8_t, kPresetRecordSize> EncodePresetRecord(const TParaRecord& record) {
    // Zeroed first because PutName writes no tail and nothing writes the two padding bytes; equal
    // records thus give equal bytes.
    RecordBytes bytes{};
    PutName(bytes, kParaNameOffset, record.ParaName);
    PutName(bytes, kNameEditorOffset, record.NameEditor);
    PutInt32(bytes, kDataTypeOffset, record.DataType);
    PutInt32(bytes, kControlModeOffset, record.ControlMode);
    PutInt32(bytes, kValueOffset, record.Value);
    PutInt32(bytes, kChannelOffset, record.Channel);
    PutInt32(bytes, kDisabledOffset, record.Disabled);
    std::size_t offset = kFirstGlobalOffset;
    // The list fixes the stored order of the Global fields for both directions; reordering it
    // would make existing files load into the wrong fields.
    for (auto field : kGlobalFieldOrder) {
        PutInt32(bytes, offset, record.Global.*field);
        offset += 4;
    }
    return bytes;
}

TParaRecord DecodePresetRecord(std::span<const uint8_t, kPresetRecordSize> bytes) {
    TParaRecord record;
    record.ParaName = GetName(bytes, kParaNameOffset);
    record.NameEditor = GetName(bytes, kNameEditorOffset);
    record.DataType = GetInt32(bytes, kDataTypeOffset);
    record.ControlMode = GetInt32(bytes, kControlModeOffset);
    record.Value = GetInt32(bytes, kValueOffset);
    record.Channel = GetInt32(bytes, kChannelOffset);
    record.Disabled = GetInt32(bytes, kDisabledOffset);
    std::size_t offset = kFirstGlobalOffset;
    for (auto field : kGlobalFieldOrder) {
        record.Global.*field = GetInt32(bytes, offset);
        offset += 4;
    }
    return record;
}

// Reads the raw length bytes, so a stored 200 is reported as 200 although GetName returns 80
// bytes.
StoredNameLengths NameLengthsOf(std::span<const uint8_t, kPresetRecordSize> bytes) {
    return {bytes[kParaNameOffset], bytes[kNameEditorOffset]};
}

std::vector<uint8_t> EncodePresetFile(const ParaTable& table) {
    std::vector<uint8_t> content;
    content.reserve(kPresetFileSize);
    // The table counts from 1 while the file starts at byte 0, so control k lands at (k - 1) *
    // 216: control 2 at 216, control 21 at 4320.
    for (int control = 1; control <= kControlCount; ++control) {
        const auto record = EncodePresetRecord(table[control]);
        content.insert(content.end(), record.begin(), record.end());
    }
    return content;
}

}  // namespace tavrix
