// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "presets/Utf8Path.h"

namespace tavrix::testing {

// Paths are UTF-8, as the program's own.

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    // Binary mode keeps CR LF as two bytes on Windows as well, which tests that compare line ends
    // depend on.
    std::ifstream in(Utf8Path(path), std::ios::binary);
    // Throwing keeps a missing file from passing as an empty one.
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Truncating removes the tail of a longer earlier file. The folder has to exist already, since
    // a stream creates only the file.
    std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed opening, which leaves the stream in a failed state so that the write
    // does nothing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

inline void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, {text.begin(), text.end()});
}

}  // namespace tavrix::testing
