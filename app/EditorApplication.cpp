#include "app/EditorApplication.h"

#include <QApplication>

#include "ui/ProgramFolder.h"

namespace tavrix {

void ConfigureApplication(QApplication& application) {
    application.setApplicationName(QStringLiteral("tavrix-q7-editor"));
    application.setDesktopFileName(QStringLiteral("org.tavrix.Q7Editor"));
}

EditorApplication::EditorApplication()
    : programFolder_(ProgramFolder()),
      services_(programFolder_),
      editor_(services_, programFolder_) {}

}  // namespace tavrix
