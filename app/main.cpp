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

// --help and --version need no window system: answered on a text console too.
int AnswerWithText(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    const tavrix::EditorCommandLine commandLine =
        tavrix::ParseEditorCommandLine(QCoreApplication::arguments());
    tavrix::PrintCommandLineTexts(commandLine);
    return commandLine.exitCode.value_or(0);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (tavrix::AsksForTextOnly(argc, argv)) return AnswerWithText(argc, argv);

    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    tavrix::KeepToolkitSettingsInCache();
    const tavrix::EditorCommandLine commandLine =
        tavrix::ParseEditorCommandLine(QApplication::arguments());
    if (commandLine.exitCode) {
        tavrix::PrintCommandLineTexts(commandLine);
        return *commandLine.exitCode;
    }
    tavrix::AddBundledFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    tavrix::UseWindowFontForApplication();
    tavrix::EditorApplication editor(tavrix::ReadEditorConfiguration(commandLine));
    editor.Window().show();
    return QApplication::exec();
}
