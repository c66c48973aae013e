// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>

#include "app/ApplicationIdentity.h"
#include "app/EditorComposition.h"
#include "app/EditorConfiguration.h"
#include "ui/QtToolkitServices.h"
#include "ui/TForm1.h"

namespace tavrix {

// The program: the Qt toolkit services and the editor (window and device link) on them, from
// the configuration read at its start; the device link starts after the window's first paint,
// and the configuration's preset, if any, is opened once the window is created. Lives on the
// window's thread for the whole run.
class EditorApplication {
  public:
    explicit EditorApplication(const EditorConfiguration& configuration);

    TForm1& Window() { return editor_.Window(); }

  private:
    // Opens the preset at path as OPEN does after its dialog; an error goes to the error box.
    void OpenPreset(const std::string& path);

    QtToolkitServices services_;
    EditorComposition editor_;
};

}  // namespace tavrix
