#include "app/ApplicationIdentity.h"

#include <QApplication>

namespace tavrix {

void ConfigureApplication(QApplication& application) {
    application.setApplicationName(QStringLiteral("tavrix-q7-editor"));
    application.setDesktopFileName(QStringLiteral("org.tavrix.Q7Editor"));
}

}  // namespace tavrix
