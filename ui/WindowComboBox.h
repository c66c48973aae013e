// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QComboBox>

namespace tavrix {

// A drop-down box of the window that builds its popup list only when it is needed. QComboBox
// builds the list on the first font change, to pass the font on and to measure it again, and
// every box of the window has a font of its own: eleven lists nobody has opened would be built
// at start. Here a font change made while no list exists waits until the box is opened or
// measured; a list built meanwhile (view()) takes the box's font as any child does. Boxes of
// the same look share the style's drawing of their frame (see ComboBoxFrame).
class WindowComboBox : public QComboBox {
  public:
    explicit WindowComboBox(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void TakeWaitingFontChange() const;

    mutable bool fontChangeWaiting_ = false;
};

}  // namespace tavrix
