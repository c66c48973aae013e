// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QLabel>

#include "ui/KeyboardFocusFrame.h"

namespace tavrix {

// A label that serves as a command button: hand cursor, and Clicked() when the left button is
// released over it after being pressed there, or when Space or Return is pressed while it has
// the keyboard focus, which Tab gives it. Screen readers see a push button (see
// WindowAccessibility).
class CommandLabel : public QLabel {
    Q_OBJECT
  public:
    CommandLabel(const QString& text, QWidget* parent);

  signals:
    void Clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool pressed_ = false;
    KeyboardFocusFrame focusFrame_;
};

}  // namespace tavrix
