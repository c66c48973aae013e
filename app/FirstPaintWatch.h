// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace tavrix {

// Calls paintedOnce one turn of the event loop after the watched widget's first paint, so that
// work the user need not wait for comes after the user sees the widget. Nothing is called once
// the watch is destroyed. The widget must outlive the watch.
class FirstPaintWatch final : public QObject {
  public:
    FirstPaintWatch(QWidget& widget, std::function<void()> paintedOnce);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> paintedOnce_;
};

}  // namespace tavrix
