// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/EditorApplication.h"

namespace tavrix {

// Builds the toolkit services before the editor that refers to them, then opens the configured
// preset inside the window's RunHandler; the device link is left to start after the first paint.
EditorApplication::EditorApplication(const EditorConfiguration& configuration)
    : services_(configuration.programFolder),
      editor_(services_, configuration,
              EditorComposition::Options{EditorComposition::LinkStart::AfterFirstPaint, {}, {}}) {
    if (configuration.presetPath) OpenPreset(*configuration.presetPath);
}

void EditorApplication::OpenPreset(const std::string& path) {
    TForm1& window = Window();
    window.RunHandler([&window, &path] { window.OpenPresetFile(path); });
}

}  // namespace tavrix
