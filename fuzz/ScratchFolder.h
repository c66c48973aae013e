// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tavrix::fuzz {

// A folder of this process's own under the system's temporary folder (TMPDIR), for harnesses
// that need real files; removed with the object. libFuzzer runs several processes at once, so
// each makes its own.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  private:
    std::filesystem::path folder_;
};

// Replaces the file's content with bytes.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);
// The file's whole content.
std::string ReadWholeFile(const std::string& path);

}  // namespace tavrix::fuzz
