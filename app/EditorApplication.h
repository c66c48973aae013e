#pragma once

#include <string>

#include "app/EditorComposition.h"
#include "ui/QtToolkitServices.h"
#include "ui/TForm1.h"

class QApplication;

namespace tavrix {

// Names the process for the desktop: the application name (which also names the per-user data
// folder), the desktop file. The title "ZVX508" is not set as Qt's display name: the platform
// would append it to every window caption; the boxes take it from kApplicationTitle instead.
void ConfigureApplication(QApplication& application);

// The program: it chooses the program's folder, builds the Qt toolkit services and the editor
// (window and device link) on them. Lives on the window's thread for the whole run.
class EditorApplication {
  public:
    EditorApplication();

    TForm1& Window() { return editor_.Window(); }

  private:
    std::string programFolder_;
    QtToolkitServices services_;
    EditorComposition editor_;
};

}  // namespace tavrix
