// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QApplication>

#include "app/ApplicationIdentity.h"
#include "app/EditorApplication.h"
#include "app/EditorCommandLine.h"
#include "app/EditorConfiguration.h"
#include "app/ToolkitSettingsFolder.h"
#include "ui/BundledFonts.h"
#include "ui/WindowFont.h"

namespace {

// Read before the window system is opened: --help, --version and a refused command line answer
// on a text console too.
tavrix::EditorCommandLine ReadCommandLine(int& argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    return tavrix::ParseEditorCommandLine(QCoreApplication::arguments(),
                                          tavrix::ArgumentBytes(argc, argv));
}

}  // namespace

int main(int argc, char* argv[]) {
    const tavrix::EditorCommandLine commandLine = ReadCommandLine(argc, argv);
    if (commandLine.exitCode) {
        tavrix::PrintCommandLineTexts(commandLine);
        return *commandLine.exitCode;
    }
    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    tavrix::KeepToolkitSettingsInCache();
    tavrix::AddBundledFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    tavrix::UseWindowFontForApplication();
    tavrix::EditorApplication editor(tavrix::ReadEditorConfiguration(commandLine));
    editor.Window().show();
    return QApplication::exec();
}
