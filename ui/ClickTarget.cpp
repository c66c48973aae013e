// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ClickTarget.h"

#include <QMouseEvent>

namespace tavrix {

ClickTarget::ClickTarget(int tag, QWidget* parent) : QAbstractButton(parent), tag_(tag) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { emit ClickedWithTag(tag_); });
}

void ClickTarget::paintEvent(QPaintEvent*) {}

// Qt turns a double click's second press into this event, which a button takes as a new press:
// a second commit would then store the name box that the first click's refresh just filled.
void ClickTarget::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace tavrix
