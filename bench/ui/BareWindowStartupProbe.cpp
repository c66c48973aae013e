// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The baseline: an empty Qt window like the editor's, ending once it is shown.
#include <QApplication>
#include <QWidget>

#include "app/ApplicationIdentity.h"
#include "bench/ui/BareWindow.h"
#include "bench/ui/WindowShownProbe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    QWidget window;
    tavrix::MakeLikeEditorWindow(window);
    return tavrix::RunUntilShown(window);
}
