// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/ParaTable.h"

namespace tavrix::cli {

// A failed file operation, its text naming the file: "<path>: File not found".
class PresetFileFailure : public std::runtime_error {
  public:
    PresetFileFailure(const std::string& path, const std::string& text);
};

// The most a file the command line reads may hold: far above a preset (4536 bytes), far below
// what would strain the memory of any machine.
inline constexpr std::size_t kMaxInputFileBytes = std::size_t{1} << 20;

// Every byte of the regular file at path; the one way the command line reads a file. A FIFO,
// socket or device is refused without being waited on ("File access denied"), and so is a file
// of more than kMaxInputFileBytes, whatever its size claims.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// The table the editor holds after loading a preset file of this content into a fresh
// (all-zero) table, with the reader's bounds.
ParaTable TableFromContent(std::span<const uint8_t> content);

// The same for the file at path, read by ReadFileBytes.
ParaTable LoadPresetTable(const std::string& path);

// The editor's safe save of the table: the old file survives a failed write.
void SavePresetTable(const std::string& path, const ParaTable& table);

}  // namespace tavrix::cli
