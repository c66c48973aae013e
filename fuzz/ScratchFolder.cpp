// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "fuzz/ScratchFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tavrix::fuzz {

// Gives the harnesses a temporary folder and whole-file reads and writes. mkdtemp creates the
// folder and replaces the X's in the buffer itself, so the path is kept only after the call.
ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrix-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder: " + pattern);
    folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error_code, remove_all reports a file system error there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out a failed open or write here, where it can still be thrown.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace tavrix::fuzz
