// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ClickTarget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace tavrix {

ClickTarget::ClickTarget(int tag, QWidget* parent) : QAbstractButton(parent), tag_(tag) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { emit ClickedWithTag(tag_); });
}

namespace {

std::optional<ArrowKey> ArrowOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return ArrowKey::Left;
        case Qt::Key_Right:
            return ArrowKey::Right;
        case Qt::Key_Up:
            return ArrowKey::Up;
        case Qt::Key_Down:
            return ArrowKey::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

void ClickTarget::paintEvent(QPaintEvent*) {
    focusFrame_.Paint(*this);
}

// Space is the button's own key; Return clicks as well, and the arrows move the selection.
void ClickTarget::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        if (const std::optional<ArrowKey> arrow = ArrowOf(event->key())) {
            emit ArrowPressed(tag_, *arrow);
            return;
        }
    }
    QAbstractButton::keyPressEvent(event);
}

void ClickTarget::focusInEvent(QFocusEvent* event) {
    focusFrame_.FocusIn(event->reason());
    update();
    QAbstractButton::focusInEvent(event);
}

void ClickTarget::focusOutEvent(QFocusEvent* event) {
    focusFrame_.FocusOut();
    update();
    QAbstractButton::focusOutEvent(event);
}

// Qt turns a double click's second press into this event, which a button takes as a new press:
// a second commit would then store the name box that the first click's refresh just filled.
void ClickTarget::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace tavrix
