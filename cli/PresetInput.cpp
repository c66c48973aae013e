// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/PresetInput.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "model/ControlBounds.h"
#include "presets/FileError.h"
#include "presets/FileSystemCalls.h"
#include "presets/PresetFile.h"
#include "presets/PresetRecord.h"
#include "presets/RegularFile.h"

namespace tavrix::cli {
namespace {

// Runs a file operation; a FileError comes out naming the file.
template <typename Operation>
auto OnFile(const std::string& path, Operation operation) {
    try {
        return operation();
    } catch (const FileError& error) {
        throw PresetFileFailure(path, error.what());
    }
}

PresetFileFailure TooLarge(const std::string& path) {
    return PresetFileFailure(path, "larger than " + std::to_string(kMaxInputFileBytes) +
                                       " bytes, which no preset file is");
}

bool SizeAboveLimit(const struct stat& status) {
    return status.st_size < 0 || static_cast<uintmax_t>(status.st_size) > kMaxInputFileBytes;
}

// Reads to the end, but never more than one byte past the limit: a file that grows while it is
// read is caught as well as one whose size says so at once.
std::vector<uint8_t> ReadBounded(const std::string& path) {
    FileSystemCalls& calls = SystemFileCalls();
    RegularFile file(calls, path, O_RDONLY);
    if (SizeAboveLimit(file.Status())) throw TooLarge(path);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(file.Status().st_size));
    uint8_t chunk[8192];
    while (bytes.size() <= kMaxInputFileBytes) {
        const std::size_t wanted = std::min(sizeof chunk, kMaxInputFileBytes + 1 - bytes.size());
        const ssize_t got = calls.read(file.Descriptor(), chunk, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError(errno);
        if (got == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    throw TooLarge(path);
}

}  // namespace

PresetFileFailure::PresetFileFailure(const std::string& path, const std::string& text)
    : std::runtime_error(path + ": " + text) {}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    return OnFile(path, [&] { return ReadBounded(path); });
}

ParaTable TableFromContent(std::span<const uint8_t> content) {
    ParaTable table;
    const std::size_t records = std::min(content.size() / kPresetRecordSize, kPresetRecordCount);
    for (std::size_t k = 0; k < records; ++k) {
        const auto bytes = content.subspan(k * kPresetRecordSize).first<kPresetRecordSize>();
        table[static_cast<int>(k) + 1] = BoundedOnLoad(DecodePresetRecord(bytes));
    }
    return table;
}

ParaTable LoadPresetTable(const std::string& path) {
    return TableFromContent(ReadFileBytes(path));
}

void SavePresetTable(const std::string& path, const ParaTable& table) {
    OnFile(path, [&] { SaveParaToFile(path, table); });
}

}  // namespace tavrix::cli
