#include "ui/ClickTarget.h"

namespace tavrix {

ClickTarget::ClickTarget(int tag, QWidget* parent) : QAbstractButton(parent), tag_(tag) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { emit ClickedWithTag(tag_); });
}

void ClickTarget::paintEvent(QPaintEvent*) {}

}  // namespace tavrix
