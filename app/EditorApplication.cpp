// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/EditorApplication.h"

#include "ui/ProgramFolder.h"

namespace tavrix {

EditorApplication::EditorApplication()
    : programFolder_(ProgramFolder()),
      services_(programFolder_),
      editor_(services_, programFolder_,
              EditorComposition::Options{EditorComposition::LinkStart::AfterFirstPaint, {}, {}}) {}

void EditorApplication::OpenPreset(const std::string& path) {
    TForm1& window = Window();
    window.RunHandler([&window, &path] { window.OpenPresetFile(path); });
}

}  // namespace tavrix
