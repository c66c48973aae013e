// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/WindowComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStylePainter>

#include "ui/ComboBoxFrame.h"

namespace tavrix {

WindowComboBox::WindowComboBox(QWidget* parent) : QComboBox(parent) {}

QSize WindowComboBox::sizeHint() const {
    TakeWaitingFontChange();
    return QComboBox::sizeHint();
}

QSize WindowComboBox::minimumSizeHint() const {
    TakeWaitingFontChange();
    return QComboBox::minimumSizeHint();
}

void WindowComboBox::showPopup() {
    TakeWaitingFontChange();
    QComboBox::showPopup();
}

void WindowComboBox::changeEvent(QEvent* event) {
    const bool listBuilt = findChild<QAbstractItemView*>() != nullptr;
    if (event->type() == QEvent::FontChange && !listBuilt) {
        fontChangeWaiting_ = true;
        // QComboBox's own handling would build the popup list now; it waits for its first use.
        QWidget::changeEvent(event);  // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QComboBox::changeEvent(event);
}

// QComboBox's own painting, with the frame drawn once for all boxes that look alike.
void WindowComboBox::paintEvent(QPaintEvent* event) {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QPixmap frame = ComboBoxFrame(*this, option);
    if (frame.isNull()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawPixmap(option.rect.topLeft(), frame);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// Const, as the measuring functions are: it only brings QComboBox's caches up to date.
void WindowComboBox::TakeWaitingFontChange() const {
    if (!fontChangeWaiting_) return;
    fontChangeWaiting_ = false;
    QEvent fontChange(QEvent::FontChange);
    const_cast<WindowComboBox*>(this)->QComboBox::changeEvent(&fontChange);
}

}  // namespace tavrix
