// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace tavrix {

// The drawing of one physical control, painted with vectors and stretched to the widget's box:
// a pad (a rounded square with its number in the lower right corner), a knob (a dial with its
// number) or the slider (a horizontal fader). The same drawing serves as the normal picture
// (black) and as the highlight (red). It takes no input: clicks go to the target above it.
class ControlPicture : public QWidget {
  public:
    enum class Kind { Pad, Knob, Slider };

    ControlPicture(Kind kind, int number, QColor colour, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap Drawing() const;
    QRectF PadFace() const;
    QRectF NumberCorner() const;
    void PaintPad(QPainter& painter) const;
    void PaintKnob(QPainter& painter) const;
    void PaintSlider(QPainter& painter) const;
    void PaintNumber(QPainter& painter, const QRectF& corner) const;

    Kind kind_;
    int number_;
    QColor body_;    // the drawing's colour
    QColor detail_;  // edges and marks, a lighter shade of the body
    QColor label_;   // the number
};

}  // namespace tavrix
