// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/PresetInput.h"

#include <fcntl.h>

#include <cerrno>

#include "presets/FileError.h"
#include "presets/FileSystemCalls.h"
#include "presets/PresetFile.h"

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

// Through the system's file calls, which open in binary mode and take UTF-8 paths everywhere.
std::vector<uint8_t> ReadAll(const std::string& path) {
    FileSystemCalls& calls = SystemFileCalls();
    const int fd = calls.open(path.c_str(), O_RDONLY | kOpenNotInherited, 0);
    if (fd < 0) throw FileError(errno);
    std::vector<uint8_t> bytes;
    uint8_t chunk[8192];
    for (;;) {
        const ssize_t got = calls.read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            calls.close(fd);
            throw FileError(error);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    calls.close(fd);
    return bytes;
}

}  // namespace

PresetFileFailure::PresetFileFailure(const std::string& path, const std::string& text)
    : std::runtime_error(path + ": " + text) {}

ParaTable LoadPresetTable(const std::string& path) {
    return OnFile(path, [&] {
        ParaTable table;
        LoadParaFromFile(path, table);
        return table;
    });
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    return OnFile(path, [&] { return ReadAll(path); });
}

void SavePresetTable(const std::string& path, const ParaTable& table) {
    OnFile(path, [&] { SaveParaToFile(path, table); });
}

}  // namespace tavrix::cli
