#include "ui/WindowComboBox.h"

#include <QAbstractItemView>
#include <QEvent>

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
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

// Const, as the measuring functions are: it only brings QComboBox's caches up to date.
void WindowComboBox::TakeWaitingFontChange() const {
    if (!fontChangeWaiting_) return;
    fontChangeWaiting_ = false;
    QEvent fontChange(QEvent::FontChange);
    const_cast<WindowComboBox*>(this)->QComboBox::changeEvent(&fontChange);
}

}  // namespace tavrix
