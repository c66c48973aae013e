// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The baseline window with one line of text in the editor's heading font: the difference to
// the bare window is what the first text costs any Qt window (font database, fontconfig
// matching, glyph rasterising), whatever else it shows.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include "app/ApplicationIdentity.h"
#include "bench/ui/BareWindow.h"
#include "bench/ui/WindowShownProbe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tavrix::ConfigureApplication(application);
    QWidget window;
    tavrix::MakeLikeEditorWindow(window);
    QLabel label(QStringLiteral("Orvane Tavrix-Q7 MIDI Editor"), &window);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(48);
    label.setFont(font);
    label.setGeometry(32, 16, 857, 65);
    return tavrix::RunUntilShown(window);
}
