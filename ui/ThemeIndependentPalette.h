// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QPalette>

class QWidget;

namespace tavrix {

// The palette a widget of the window starts from before the layout sets its own colours: the
// style's light standard palette with every role set explicitly. The window's colours are
// fixed, so a dark system palette (or a theme changed while the editor runs) must not reach the
// roles the layout leaves alone, such as a combo box's button face under its panel-coloured
// text.
QPalette ThemeIndependentPalette(const QWidget& widget);

}  // namespace tavrix
