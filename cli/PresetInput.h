// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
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

// The table the editor holds after loading the preset file into a fresh (all-zero) table,
// with the reader's bounds.
ParaTable LoadPresetTable(const std::string& path);

// Every byte of the file.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// The editor's safe save of the table: the old file survives a failed write.
void SavePresetTable(const std::string& path, const ParaTable& table);

}  // namespace tavrix::cli
