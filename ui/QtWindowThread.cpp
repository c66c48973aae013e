// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/QtWindowThread.h"

#include <QMetaObject>
#include <QObject>

#include "ui/HandlerGuard.h"

namespace tavrix {

// Wraps each posted task in RunGuarded and queues it as an event for the context object's thread.
QtWindowThread::QtWindowThread(QObject& context, ToolkitServices& services)
    : context_(context), services_(services) {}

void QtWindowThread::Post(std::function<void()> task) {
    // The closure does not capture this, so a queued task can outlive the object that posted it.
    QMetaObject::invokeMethod(
        &context_, [&services = services_, task = std::move(task)] { RunGuarded(services, task); },
        Qt::QueuedConnection);
}

}  // namespace tavrix
