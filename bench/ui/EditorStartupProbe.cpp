// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The editor as main starts it (window, device link on the MIDI system TAVRIX_Q7_MIDI names,
// discovery), ending once its window is shown.
#include <QApplication>

#include "app/EditorApplication.h"
#include "app/EditorConfiguration.h"
#include "bench/ui/WindowShownProbe.h"
#include "ui/WindowFont.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    tavrix::UseWindowFontForApplication();
    tavrix::EditorApplication editor(tavrix::ReadEditorConfiguration({}));
    return tavrix::RunUntilShown(editor.Window());
}
