// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ComboBoxFrame.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace tavrix {

namespace {

// What Fusion's drawing of a closed box depends on.
struct FrameLook {
    QSize size;
    qreal ratio = 1;
    QStyle::State state;
    QStyle::SubControls subControls;
    QStyle::SubControls activeSubControls;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool editable = false;
    bool frame = true;
    // Kept apart from the palette because QPalette's comparison ignores the current colour group:
    // an active and an inactive box could otherwise pass for the same look.
    QPalette::ColorGroup group = QPalette::Active;
    QPalette palette;

    bool operator==(const FrameLook& other) const {
        return size == other.size && ratio == other.ratio && state == other.state &&
               subControls == other.subControls && activeSubControls == other.activeSubControls &&
               direction == other.direction && editable == other.editable && frame == other.frame &&
               group == other.group && palette == other.palette;
    }
};

struct KeptFrame {
    FrameLook look;
    QPixmap pixmap;
};

// A window has a handful of looks; a long-running program that met many starts afresh.
constexpr std::size_t kMostKept = 32;

// The pixmap is sized in device pixels: a box of 100 x 24 at ratio 2 gets 200 x 48, and the
// painter still works in the box's own units.
QPixmap Drawn(const QWidget& box, const QStyleOptionComboBox& option, qreal ratio) {
    QPixmap pixmap(option.rect.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined; the clear ground lets the window show around the
    // rounded corners.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionComboBox atOrigin = option;
    // The pixmap starts at 0, 0 wherever the option's rectangle lies. For the same reason
    // FrameLook holds the size and not the position.
    atOrigin.rect.moveTo(0, 0);
    box.style()->drawComplexControl(QStyle::CC_ComboBox, &atOrigin, &painter, &box);
    return pixmap;
}

}  // namespace

QPixmap ComboBoxFrame(const QWidget& box, const QStyleOptionComboBox& option) {
    if (box.style()->name() != QLatin1String("fusion")) return {};
    // Shared by all callers and not locked, so calls must stay on one thread.
    static std::vector<KeptFrame> kept;
    const FrameLook look{option.rect.size(),
                         box.devicePixelRatioF(),
                         option.state,
                         option.subControls,
                         option.activeSubControls,
                         option.direction,
                         option.editable,
                         option.frame,
                         option.palette.currentColorGroup(),
                         option.palette};
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&look](const KeptFrame& frame) { return frame.look == look; });
    if (found != kept.end()) return found->pixmap;
    // Emptied before the new entry goes in, so the list never exceeds kMostKept. Pixmaps already
    // handed out stay valid, since QPixmap shares its data by reference count.
    if (kept.size() == kMostKept) kept.clear();
    kept.push_back({look, Drawn(box, option, look.ratio)});
    return kept.back().pixmap;
}

}  // namespace tavrix
