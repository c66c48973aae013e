// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/Settings.h"

#include <sys/stat.h>

#include "model/AnsiText.h"
#include "presets/FileSystemCalls.h"
#include "presets/IniFile.h"

namespace tavrix {
namespace {

// Chooses the preset path for start-up by reading the stored one, converting it to UTF-8 and
// replacing it with the default unless stat finds a regular file there; any stat failure, not just
// a missing file, counts as no file.
bool IsExistingRegularFile(const std::string& path) {
    struct stat status {};
    return SystemFileCalls().stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string LoadSettings(const std::string& programFolder) {
    const std::string settingsPath = programFolder + std::string(kSettingsFileName);
    const std::string defaultPath = programFolder + std::string(kDefaultPresetFileName);
    // Windows' profile functions write the file in the ANSI code page.
    std::string presetPath =
        Utf8OrAnsiToUtf8(ReadIniString(settingsPath, kSettingsSection, kSettingsFilePathKey));
    if (presetPath.empty()) {
        presetPath = defaultPath;
        WriteIniString(settingsPath, kSettingsSection, kSettingsFilePathKey, presetPath);
    }
    // A default set just above is tested here too, so with an empty key and no customer.cus,
    // WriteIniString is called twice with the same path.
    if (!IsExistingRegularFile(presetPath)) {
        presetPath = defaultPath;
        WriteIniString(settingsPath, kSettingsSection, kSettingsFilePathKey, presetPath);
    }
    return presetPath;
}

}  // namespace tavrix
