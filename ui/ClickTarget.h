// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QAbstractButton>

#include "document/ControlNavigation.h"
#include "ui/KeyboardFocusFrame.h"

namespace tavrix {

// The invisible click area over a control's picture: draws nothing but the keyboard's focus
// frame, shows a hand cursor and reports clicks with its tag, the control's index 1..21. A
// double click is one click: its second press selects nothing again. Tab gives it the focus;
// Space and Return then click it, the arrow keys ask for the neighbouring control.
class ClickTarget : public QAbstractButton {
    Q_OBJECT
  public:
    ClickTarget(int tag, QWidget* parent);

    int Tag() const { return tag_; }

  signals:
    // moc writes the signal's definition with parameter names of its own.
    void ClickedWithTag(int tag);  // NOLINT(readability-inconsistent-declaration-parameter-name)
    // An arrow key was pressed while the target had the focus.
    void ArrowPressed(int tag,
                      ArrowKey key);  // NOLINT(readability-inconsistent-declaration-parameter-name)

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int tag_;
    KeyboardFocusFrame focusFrame_;
};

}  // namespace tavrix
