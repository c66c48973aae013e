#pragma once

#include <QFont>

namespace tavrix {

// The one bold face of all the window's text, at a height in pixels. The window was drawn in
// "Arial" and "MS Sans Serif", a Windows bitmap face of Arial's proportions; both are asked for
// as the installed metric-compatible face "Liberation Sans" directly; where it is missing, the
// closest other face of Arial's metrics that is installed serves. Asking for the installed face by
// name spares Qt a fontconfig fallback search for a family it does not have, and one family for
// both looks lets a label and a box of the same height share one font engine.
//
// Fonts are built once per height and shared (QFont is implicitly shared). Window thread only.
const QFont& WindowFont(int pixelHeight);

}  // namespace tavrix
