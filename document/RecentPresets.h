// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrix {

// The presets opened or saved last, newest first, without repeats: kept beside the settings
// file System.ini in a file of their own, Recent.ini (section "Recent", keys "File1" ..
// "File8"), so that opening a preset leaves the settings file as it was. Used on the window's
// thread only.
class RecentPresets {
  public:
    static constexpr std::size_t kMaxEntries = 8;

    static constexpr const char* kFileName = "Recent.ini";

    // folder holds the settings file and ends with its separator; nothing is read before Load.
    explicit RecentPresets(const std::string& folder);

    // The list as Recent.ini holds it; an unreadable file gives an empty list.
    void Load();
    // path becomes the newest entry (it moves up when it was there), the ninth drops, and the
    // list is written back. Throws the file's write error; the list has changed then.
    void Add(const std::string& path);

    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    void Store() const;

    std::string path_;
    std::vector<std::string> entries_;
};

}  // namespace tavrix
