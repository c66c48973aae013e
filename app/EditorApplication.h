#pragma once

#include <memory>
#include <string>

#include "ui/QtToolkitServices.h"
#include "ui/TForm1.h"

class QApplication;

namespace tavrix {

// Names the process for the desktop: the application name (which also names the per-user data
// folder), the desktop file. The title "ZVX508" is not set as Qt's display name: the platform
// would append it to every window caption; the boxes take it from kApplicationTitle instead.
void ConfigureApplication(QApplication& application);

// The composition root: it chooses the program's folder, builds the toolkit services and the
// main window (whose creation runs FormCreate) and wires the window to the rest of the system.
// Lives on the window's thread for the whole run; destroying it destroys the window, which runs
// FormDestroy.
class EditorApplication {
  public:
    EditorApplication();
    ~EditorApplication();

    TForm1& Window() { return *window_; }

  private:
    std::string programFolder_;
    QtToolkitServices services_;
    std::unique_ptr<TForm1> window_;
};

}  // namespace tavrix
