// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "presets/Utf8Path.h"

namespace tavrix::testing {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. path() is UTF-8 and ends with '/', as the program's folder does.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        constexpr int kAttempts = 100;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::filesystem::path folder = base / ("presets-" + std::to_string(random()));
            // create_directory() is false when the folder was there already: someone else's.
            if (std::filesystem::create_directory(folder)) {
                folder_ = Utf8String(folder) + "/";
                return;
            }
        }
        throw std::runtime_error("cannot create a temporary folder");
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Utf8Path(folder_), ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return folder_; }
    std::string operator/(const std::string& name) const { return folder_ + name; }

  private:
    std::string folder_;
};

}  // namespace tavrix::testing
