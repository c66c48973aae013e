// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>

#include "app/ApplicationIdentity.h"
#include "app/EditorComposition.h"
#include "ui/QtToolkitServices.h"
#include "ui/TForm1.h"

namespace tavrix {

// The program: it chooses the program's folder, builds the Qt toolkit services and the editor
// (window and device link) on them. Lives on the window's thread for the whole run.
class EditorApplication {
  public:
    EditorApplication();

    TForm1& Window() { return editor_.Window(); }
    // Opens the preset at path as OPEN does after its dialog; an error goes to the error box.
    void OpenPreset(const std::string& path);

  private:
    std::string programFolder_;
    QtToolkitServices services_;
    EditorComposition editor_;
};

}  // namespace tavrix
