// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QPixmap>
#include <QStyleOptionComboBox>

class QWidget;

namespace tavrix {

// The Fusion style's drawing of a closed drop-down box without its text (frame, button face,
// arrow), to be drawn at the box's origin. Fusion keeps its drawings by palette instance, and
// every box of the window has a palette instance of its own, so each box would be drawn anew
// although several share size, state and colours. They are kept here by the colours instead.
// Null for any other style: styles that animate their boxes draw each box by itself.
QPixmap ComboBoxFrame(const QWidget& box, const QStyleOptionComboBox& option);

}  // namespace tavrix
