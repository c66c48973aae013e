// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/FirstPaintWatch.h"

#include <QEvent>
#include <QTimer>
#include <utility>

namespace tavrix {

// Filters the widget's events until its first paint, then unhooks itself and queues the callback.
FirstPaintWatch::FirstPaintWatch(QWidget& widget, std::function<void()> paintedOnce)
    : paintedOnce_(std::move(paintedOnce)) {
    widget.installEventFilter(this);
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && paintedOnce_) {
        watched->removeEventFilter(this);
        // The exchange empties paintedOnce_, so it is queued once; the watch as context cancels it
        // on destruction.
        QTimer::singleShot(0, this, std::exchange(paintedOnce_, {}));
    }
    return false;
}

}  // namespace tavrix
