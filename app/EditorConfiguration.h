// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <optional>
#include <string>

#include "app/EditorCommandLine.h"
#include "device/DeviceSettings.h"

namespace tavrix {

// What the editor is told at its start: read once, before anything is built, and handed to
// what needs it, so that nothing below the composition root reads the environment.
struct EditorConfiguration {
    // Ends with its separator; holds System.ini and, by default, customer.cus.
    std::string programFolder;
    DeviceSettings device;
    // The preset to open once the editor has started, as an absolute path.
    std::optional<std::string> presetPath;
};

// The program's folder, the device settings of the environment and the command line's preset.
EditorConfiguration ReadEditorConfiguration(const EditorCommandLine& commandLine);

}  // namespace tavrix
