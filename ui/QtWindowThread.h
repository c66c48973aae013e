// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "device/WindowThread.h"

class QObject;

namespace tavrix {

class ToolkitServices;

// Hands tasks to the window's thread through Qt's event queue: each task runs there inside
// RunGuarded, in posting order. Tasks posted after the context object was destroyed are
// dropped by Qt. Post may be called from any thread; context and services must outlive
// every task that runs.
class QtWindowThread : public WindowThread {
  public:
    QtWindowThread(QObject& context, ToolkitServices& services);

    void Post(std::function<void()> task) override;

  private:
    QObject& context_;
    ToolkitServices& services_;
};

}  // namespace tavrix
