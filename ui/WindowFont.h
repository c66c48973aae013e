#pragma once

#include <QFont>

namespace tavrix {

// The one bold face of all the window's text, at a height in pixels. The window was drawn in
// "Arial" and "MS Sans Serif", a Windows bitmap face of Arial's proportions; both are asked for
// as the installed metric-compatible face "Liberation Sans" directly, "Arial" and "DejaVu Sans"
// serving where it is missing. Asking for the installed face by name spares Qt a fontconfig
// fallback search for a family it does not have, and one family for both looks lets a label
// and a box of the same height share one font engine. The face covers every character the
// window shows (Latin-1 and the Windows code page's extras), so no other face is merged in:
// Qt then never asks fontconfig for the fallback faces of each height.
//
// Fonts are built once per height and shared (QFont is implicitly shared). Window thread only.
const QFont& WindowFont(int pixelHeight);

// Makes the window's base font the application's, before any widget exists: widgets start with
// a font whose engine the window needs anyway (popups and dialogs, which are windows of their
// own, take it too), so Qt never loads its default face.
void UseWindowFontForApplication();

}  // namespace tavrix
