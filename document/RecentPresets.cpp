// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/RecentPresets.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "presets/IniFile.h"

namespace tavrix {

namespace {

constexpr std::string_view kRecentSection = "Recent";

std::string KeyOf(std::size_t entry) {
    return "File" + std::to_string(entry + 1);
}

}  // namespace

RecentPresets::RecentPresets(const std::string& folder) : path_(folder + kFileName) {}

void RecentPresets::Load() {
    entries_.clear();
    for (std::size_t entry = 0; entry < kMaxEntries; ++entry) {
        std::string path = ReadIniString(path_, kRecentSection, KeyOf(entry));
        if (!path.empty() && std::find(entries_.begin(), entries_.end(), path) == entries_.end()) {
            entries_.push_back(std::move(path));
        }
    }
}

void RecentPresets::Add(const std::string& path) {
    std::erase(entries_, path);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
    Store();
}

// Every key is written, the unused ones empty, so that no entry of an older list survives.
void RecentPresets::Store() const {
    for (std::size_t entry = 0; entry < kMaxEntries; ++entry) {
        WriteIniString(path_, kRecentSection, KeyOf(entry),
                       entry < entries_.size() ? entries_[entry] : std::string());
    }
}

}  // namespace tavrix
