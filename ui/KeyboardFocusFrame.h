// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <Qt>

class QWidget;

namespace tavrix {

// The frame a widget that the window draws itself shows while the keyboard brought the focus
// to it (Tab, Shift+Tab, an arrow key). Focus that comes with the window's activation or a
// click shows none, so that the window looks at start and under the mouse as it always did.
// Kept by the widget; the window's thread only.
class KeyboardFocusFrame {
  public:
    void FocusIn(Qt::FocusReason reason);
    void FocusOut() { shown_ = false; }
    bool Shown() const { return shown_; }
    // Draws the frame on widget, inside its edge, when shown; call at the end of paintEvent.
    void Paint(QWidget& widget) const;

  private:
    bool shown_ = false;
};

}  // namespace tavrix
