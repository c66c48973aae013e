#include "presets/Settings.h"

#include <filesystem>

#include "presets/IniFile.h"

namespace tavrix {
namespace {

bool IsExistingRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string LoadSettings(const std::string& programFolder) {
    const std::string settingsPath = programFolder + std::string(kSettingsFileName);
    const std::string defaultPath = programFolder + std::string(kDefaultPresetFileName);
    std::string presetPath = ReadIniString(settingsPath, kSettingsSection, kSettingsFilePathKey);
    if (presetPath.empty()) {
        presetPath = defaultPath;
        WriteIniString(settingsPath, kSettingsSection, kSettingsFilePathKey, presetPath);
    }
    if (!IsExistingRegularFile(presetPath)) {
        presetPath = defaultPath;
        WriteIniString(settingsPath, kSettingsSection, kSettingsFilePathKey, presetPath);
    }
    return presetPath;
}

}  // namespace tavrix
