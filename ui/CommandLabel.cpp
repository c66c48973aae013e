// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/CommandLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tavrix {

CommandLabel::CommandLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    // Tab alone brings the focus here; a click runs the command and leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void CommandLabel::mousePressEvent(QMouseEvent* event) {
    // A press of another button clears the flag too: left down, right down, left up gives no
    // click.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void CommandLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last, with pressed_ cleared and the base class done, so a slot run directly by the
    // signal finds the mouse handling finished.
    if (click) emit Clicked();
}

void CommandLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // With a modifier held, as in Ctrl+Space, the key goes on to QLabel instead.
    if (event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CommandLabel::focusInEvent(QFocusEvent* event) {
    focusFrame_.FocusIn(event->reason());
    update();
    QLabel::focusInEvent(event);
}

void CommandLabel::focusOutEvent(QFocusEvent* event) {
    focusFrame_.FocusOut();
    update();
    QLabel::focusOutEvent(event);
}

void CommandLabel::paintEvent(QPaintEvent* event) {
    // The label is drawn first so that the frame lies on top of it.
    QLabel::paintEvent(event);
    focusFrame_.Paint(*this);
}

}  // namespace tavrix
