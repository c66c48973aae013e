#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/ParaTable.h"

namespace tavrix::cli {

// The table the editor holds after loading the preset file into a fresh (all-zero) table,
// with the reader's bounds. Throws FileError.
ParaTable LoadPresetTable(const std::string& path);

// Every byte of the file. Throws FileError.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

}  // namespace tavrix::cli
