// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/PresetFile.h"

#include <fcntl.h>

#include <cerrno>

#include "model/ControlBounds.h"
#include "presets/FileError.h"
#include "presets/PresetRecord.h"
#include "presets/RegularFile.h"
#include "presets/SafeFileWriter.h"

namespace tavrix {
namespace {

// Reads up to one record; returns false at the end of the file, also when only part of a
// record remains there. Throws FileError when a read fails.
bool ReadRecord(FileSystemCalls& calls, int fd, std::array<uint8_t, kPresetRecordSize>& buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = calls.read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(errno);
        }
        if (got == 0) return false;
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

// At most 21 records are read, so a file of any length costs no more than 4536 bytes of reading.
// A failed close after a complete read loses nothing, so its result does not matter here.
void LoadParaFromFile(const std::string& path, ParaTable& table, FileSystemCalls& calls) {
    const RegularFile file(calls, path, O_RDONLY);
    std::array<uint8_t, kPresetRecordSize> buffer{};
    for (int control = 1; control <= kControlCount && ReadRecord(calls, file.Descriptor(), buffer);
         ++control) {
        table[control] = BoundedOnLoad(DecodePresetRecord(buffer));
    }
}

void SaveParaToFile(const std::string& path, const ParaTable& table) {
    WriteFileSafely(path, EncodePresetFile(table));
}

}  // namespace tavrix
