// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QColor>
#include <QWidget>

namespace tavrix {

// A filled and outlined rectangle, plain or with rounded corners, drawn behind other widgets
// (bank frames, the command labels' frames, the monitor panel). It takes no input.
class ShapeWidget : public QWidget {
  public:
    enum class Corners { Square, Rounded };

    ShapeWidget(Corners corners, QColor fill, QColor outline, int outlineWidth, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Corners corners_;
    QColor fill_;
    QColor outline_;
    int outlineWidth_;
};

}  // namespace tavrix
