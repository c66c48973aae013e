// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QFont>

namespace tavrix {

// The one bold face of all the window's text, at a height in pixels. The window was drawn in
// "Arial" and "MS Sans Serif", a Windows bitmap face of Arial's proportions; both are asked for
// as the installed metric-compatible face "Liberation Sans" directly; where it is missing, the
// closest other face of Arial's metrics that is installed serves. Asking for the installed face
// by name spares Qt a fontconfig fallback search for a family it does not have, and one family
// for both looks lets a label and a box of the same height share one font engine. Faces for
// characters the face lacks (a file or port name in another script) are merged in as usual:
// fontconfig is asked for them once for the family, whatever the height.
//
// Fonts are built once per height and shared (QFont is implicitly shared). Window thread only.
const QFont& WindowFont(int pixelHeight);

// Makes the window's base font the application's, before any widget exists: widgets start with
// a font whose engine the window needs anyway (popups and dialogs, which are windows of their
// own, take it too), so Qt never loads its default face.
void UseWindowFontForApplication();

}  // namespace tavrix
