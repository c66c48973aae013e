// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/EditorConfiguration.h"

#include "ui/ProgramFolder.h"

namespace tavrix {

EditorConfiguration ReadEditorConfiguration(const EditorCommandLine& commandLine) {
    return {.programFolder = ProgramFolder(),
            .device = ReadDeviceSettings(),
            .presetPath = commandLine.presetPath};
}

}  // namespace tavrix
