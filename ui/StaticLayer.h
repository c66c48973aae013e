// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QString>
#include <vector>

class QPainter;
class QWidget;

namespace tavrix {

// The window's static widgets (captions, frames, the controls' pictures) look the same at every
// start. Their pixels are kept in a file, and at the next start the widgets copy them from there
// until the window has been painted once: the faces of the sizes only they use are not loaded
// and none of their glyphs is rasterised before the first paint.
//
// After every first paint the widgets are drawn anew by their own code, the file is rewritten
// when its pixels differ, and from then on the widgets paint themselves; a window that showed
// stale pixels is repainted. The file is used only when it was made by the same program file
// under the same Qt, from the same face of the window's font, for widgets at the same places,
// at device pixel ratio 1.
class StaticLayer : public QObject {
  public:
    // face: the window's font at a size that is loaded before the first paint anyway.
    StaticLayer(QWidget& window, const QFont& face);

    // A widget whose pixels never change, added in stacking order (back to front). No widget
    // that is not added may lie beneath it where they overlap, or it would be painted over.
    void Add(QWidget& widget);

    // The widgets copy their pixels from file when it fits (see above).
    void Load(const QString& file);
    // Draws the widgets anew, writes file when it differs, and hands the widgets back their own
    // painting. Writes nothing when a widget that is not added lies beneath an added one.
    void Refresh(const QString& file);

    // Whether the widgets copy their pixels from the file.
    bool Covering() const { return !parts_.empty(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One rectangle of the widgets' area and its pixels (format RGB32).
    struct Part {
        QRect rect;
        QImage pixels;
    };

    QByteArray Key() const;
    QRegion Area() const;
    bool PaintedOverByOthers() const;
    QImage Composed() const;
    std::vector<Part> Read(QFile& file) const;
    static bool SameParts(const std::vector<Part>& a, const std::vector<Part>& b);
    void Write(const QString& file, const std::vector<Part>& parts) const;
    void Cover();
    void Uncover();
    void PaintCopy(QWidget& widget) const;

    QWidget& window_;
    QFont face_;
    std::vector<QWidget*> widgets_;
    QFile mapped_;
    std::vector<Part> parts_;  // the file's, while the widgets copy them
};

}  // namespace tavrix
