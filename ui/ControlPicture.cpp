// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ControlPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/WindowFont.h"

namespace tavrix {

namespace {

// Paints a control in two layers: a pixmap shared through QPixmapCache, then the control's own
// number on top. paintEvent asks Drawing for the pixmap, and Drawing calls the paint routine of
// the kind when the cache has none. The three shades are mixed once, in the constructor, from the
// one colour given. Most measures are fractions of the widget's box, so the drawing follows its
// size.
QColor Mixed(const QColor& colour, const QColor& with, double share) {
    // A share of 0 keeps colour and 1 gives with: black mixed with white at 0.3 has 0.3 in each
    // channel. The result is opaque.
    return QColor::fromRgbF(
        static_cast<float>(colour.redF() * (1 - share) + with.redF() * share),
        static_cast<float>(colour.greenF() * (1 - share) + with.greenF() * share),
        static_cast<float>(colour.blueF() * (1 - share) + with.blueF() * share));
}

}  // namespace

ControlPicture::ControlPicture(Kind kind, int number, QColor colour, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      number_(number),
      body_(colour),
      detail_(Mixed(colour, Qt::white, 0.3)),
      label_(Mixed(colour, Qt::white, 0.8)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ControlPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Drawing());
    // The slider shows no number, so its number_ goes unused.
    if (kind_ == Kind::Slider) return;
    painter.setRenderHint(QPainter::Antialiasing);
    PaintNumber(painter, NumberCorner());
}

// The drawing without the number is the same for every control of a kind, size and colour:
// it is drawn once and shared, and each picture adds its number.
QPixmap ControlPicture::Drawing() const {
    const qreal ratio = devicePixelRatioF();
    // body_ stands for all three shades, as the other two are derived from it. Whatever else comes
    // to affect the shared drawing must join the key, or controls would show each other's
    // pictures.
    const QString key = QStringLiteral("tavrix-control-%1-%2-%3x%4@%5")
                            .arg(static_cast<int>(kind_))
                            .arg(body_.rgb())
                            .arg(width())
                            .arg(height())
                            .arg(ratio);
    QPixmap drawing;
    // The cache may drop entries at any time, so a miss is normal and just draws again.
    if (QPixmapCache::find(key, &drawing)) return drawing;
    drawing = QPixmap(size() * ratio);
    drawing.setDevicePixelRatio(ratio);
    drawing.fill(Qt::transparent);
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind_) {
        case Kind::Pad:
            PaintPad(painter);
            break;
        case Kind::Knob:
            PaintKnob(painter);
            break;
        case Kind::Slider:
            PaintSlider(painter);
            break;
    }
    // Painting ends before the pixmap is shared with the cache, as a pixmap should not be copied
    // while a painter is active on it.
    painter.end();
    QPixmapCache::insert(key, drawing);
    return drawing;
}

QRectF ControlPicture::PadFace() const {
    // 4 is the margin of the outer box in PaintPad and 6 the gap inside it; change them together.
    // A pad of 60 x 60 has a face of 40 x 40 at 10, 10.
    return QRectF(rect()).adjusted(4 + 6, 4 + 6, -4 - 6, -4 - 6);
}

QRectF ControlPicture::NumberCorner() const {
    if (kind_ == Kind::Pad) {
        const QRectF face = PadFace();
        // For that 40 x 40 face the corner runs from 28, 28 to 47, 49, which is 19 wide and 21
        // high.
        return face.adjusted(face.width() * 0.45, face.height() * 0.45, -3, -1);
    }
    const QRectF area(rect());
    return {area.width() * 0.7, area.height() * 0.62, area.width() * 0.28, area.height() * 0.36};
}

void ControlPicture::PaintPad(QPainter& painter) const {
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    const double radius = std::min(box.width(), box.height()) * 0.16;
    painter.setPen(QPen(detail_, 2));
    painter.setBrush(body_);
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(QPen(detail_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(PadFace(), radius * 0.6, radius * 0.6);
}

void ControlPicture::PaintKnob(QPainter& painter) const {
    const QRectF area(rect());
    // The marks reach 1.3 times this radius, about 0.47 of the shorter side, so they stay inside a
    // square box.
    const double radius = std::min(area.width(), area.height()) * 0.36;
    const QPointF centre(area.center().x(), area.height() * 0.48);

    // Scale marks over the dial's 270 degrees of travel, starting at the lower left.
    painter.setPen(QPen(detail_, 1.5, Qt::SolidLine, Qt::RoundCap));
    constexpr int kMarks = 11;
    for (int mark = 0; mark < kMarks; ++mark) {
        // Eleven marks leave ten gaps of 27 degrees: mark 0 is at 225, mark 5 at 90 (straight up)
        // and mark 10 at -45, the lower right.
        const double angle = (225.0 - 270.0 * mark / (kMarks - 1)) * std::numbers::pi / 180.0;
        // The sine is negated because y grows downwards in a widget.
        const QPointF direction(std::cos(angle), -std::sin(angle));
        painter.drawLine(centre + direction * radius * 1.12, centre + direction * radius * 1.3);
    }

    painter.setPen(QPen(detail_, 2));
    painter.setBrush(body_);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(label_, 3, Qt::SolidLine, Qt::RoundCap));
    // The pointer is part of the picture and stands straight up; it shows no value.
    painter.drawLine(centre - QPointF(0, radius * 0.25), centre - QPointF(0, radius * 0.85));
}

void ControlPicture::PaintSlider(QPainter& painter) const {
    const QRectF area(rect());
    const double trackHeight = area.height() * 0.18;
    const QRectF track(area.width() * 0.05, (area.height() - trackHeight) / 2, area.width() * 0.9,
                       trackHeight);
    painter.setPen(QPen(detail_, 1.5));
    painter.setBrush(body_);
    painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);

    painter.setPen(QPen(detail_, 1));
    constexpr int kMarks = 9;
    for (int mark = 0; mark < kMarks; ++mark) {
        // Dividing by kMarks - 1 puts the first and last marks exactly at the track's ends.
        const double x = track.left() + track.width() * mark / (kMarks - 1);
        painter.drawLine(QPointF(x, area.height() * 0.82), QPointF(x, area.height() * 0.95));
    }

    const double capWidth = area.width() * 0.13;
    // The cap is centred at a fixed 35% of the track: in a width of 200 the track starts at 10 and
    // is 180 long, so the cap, 26 wide, runs from 60 to 86.
    const QRectF cap(track.left() + track.width() * 0.35 - capWidth / 2, area.height() * 0.08,
                     capWidth, area.height() * 0.68);
    painter.setPen(QPen(detail_, 2));
    painter.setBrush(body_);
    painter.drawRoundedRect(cap, 3, 3);
    painter.setPen(QPen(label_, 2));
    painter.drawLine(QPointF(cap.center().x(), cap.top() + 4),
                     QPointF(cap.center().x(), cap.bottom() - 4));
}

void ControlPicture::PaintNumber(QPainter& painter, const QRectF& corner) const {
    // The size follows the corner but never falls below 8: a corner 21 high gives 15.
    painter.setFont(WindowFont(std::max(8, static_cast<int>(corner.height() * 0.75))));
    painter.setPen(label_);
    painter.drawText(corner, Qt::AlignRight | Qt::AlignBottom, QString::number(number_));
}

}  // namespace tavrix
