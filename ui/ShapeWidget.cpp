// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ShapeWidget.h"

#include <QPainter>
#include <algorithm>

namespace tavrix {

ShapeWidget::ShapeWidget(Corners corners, QColor fill, QColor outline, int outlineWidth,
                         QWidget* parent)
    : QWidget(parent),
      corners_(corners),
      fill_(fill),
      outline_(outline),
      outlineWidth_(outlineWidth) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, corners_ == Corners::Rounded);
    painter.setPen(QPen(outline_, outlineWidth_));
    painter.setBrush(fill_);
    // The pen is centred on the path: inset by half its width so the whole outline shows.
    const double inset = outlineWidth_ / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (corners_ == Corners::Rounded) {
        const double radius = std::min(box.width(), box.height()) / 4.0;
        painter.drawRoundedRect(box, radius, radius);
    } else {
        painter.drawRect(box);
    }
}

}  // namespace tavrix
