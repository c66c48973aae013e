#include "app/EditorApplication.h"

#include <QApplication>

#include "ui/ProgramFolder.h"

namespace tavrix {

namespace {

// The hooks that attach the device layer to the window: discovery starts at the end of
// FormCreate, the ports it opened are closed in FormDestroy. Without a device layer wired in,
// both do nothing.
TForm1::Hooks DeviceHooks() {
    return {};
}

}  // namespace

void ConfigureApplication(QApplication& application) {
    application.setApplicationName(QStringLiteral("tavrix-q7-editor"));
    application.setDesktopFileName(QStringLiteral("org.tavrix.Q7Editor"));
}

EditorApplication::EditorApplication()
    : programFolder_(ProgramFolder()),
      services_(programFolder_),
      window_(std::make_unique<TForm1>(services_, programFolder_, DeviceHooks())) {}

EditorApplication::~EditorApplication() = default;

}  // namespace tavrix
