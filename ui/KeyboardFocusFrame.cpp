// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/KeyboardFocusFrame.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace tavrix {

namespace {

constexpr int kFrameWidth = 2;

}  // namespace

void KeyboardFocusFrame::FocusIn(Qt::FocusReason reason) {
    shown_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason;
}

void KeyboardFocusFrame::Paint(QWidget& widget) const {
    if (!shown_) return;
    // A widget takes one active painter at a time, so the caller's own must have ended.
    QPainter painter(&widget);
    painter.setPen(QPen(Qt::white, kFrameWidth, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // On a 100 by 20 widget the path runs from (1, 1) to (98, 18), which keeps the pen, centred on
    // it, inside the edge.
    painter.drawRect(widget.rect().adjusted(1, 1, -kFrameWidth, -kFrameWidth));
}

}  // namespace tavrix
