// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QLabel>

namespace tavrix {

// A label that serves as a command button: hand cursor, and Clicked() when the left button is
// released over it after being pressed there.
class CommandLabel : public QLabel {
    Q_OBJECT
  public:
    CommandLabel(const QString& text, QWidget* parent);

  signals:
    void Clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace tavrix
