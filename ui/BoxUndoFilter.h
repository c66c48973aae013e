// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QObject>

namespace tavrix {

// Leaves the undo and redo keys to a text box while the box has typing to undo or redo, and
// to the window's shortcuts otherwise: a box the window has just filled (a click on a control,
// an undo) has nothing of its own to take back, so Ctrl+Z there undoes the table's last step.
// Installed on QLineEdits; the window's thread only.
class BoxUndoFilter : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavrix
