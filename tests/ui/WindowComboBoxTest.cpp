// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "tests/ui/EditorFixture.h"
#include "ui/WindowComboBox.h"

namespace tavrix {
namespace {

// Checks that the window's drop-down boxes show their lists in the box's own font and are drawn
// pixel for pixel like a plain QComboBox. The font test runs on the real window: the set-up opens
// it, stops if an error was reported, then shows it and waits until it is exposed, before any
// popup is opened. The drawing test needs no window: it gives two bare boxes the same settings,
// renders each into an image and compares the images.
class WindowComboBoxTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Open();
        ASSERT_TRUE(services_.errors.empty());
        Form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    }
};

QFont WithPixelSize(QFont font, int pixelHeight) {
    font.setPixelSize(pixelHeight);
    return font;
}

// Each box's list shows the box's own font: opened for the first time, after a font change
// made before the list existed, and after one made once it existed.
TEST_F(WindowComboBoxTest, ListsShowTheBoxesFont) {
    struct Case {
        const char* box;
        int pixelHeight;
    };
    // The three heights differ, so lists that fell back to one common font could match at most one
    // of these boxes.
    for (const Case& c : {Case{"CmbARPMode", 21}, Case{"CmbChannel", 19}, Case{"CmbDataDis", 16}}) {
        QComboBox& box = Box(c.box);
        box.showPopup();
        EXPECT_EQ(box.view()->font().pixelSize(), c.pixelHeight) << c.box;
        EXPECT_EQ(box.view()->model()->rowCount(), box.count()) << c.box;
        box.hidePopup();
    }

    // The order matters: 30 is set before this test has touched the list, 12 once the popup has
    // been open. A font copied only when the list is made would pass the first check and fail the
    // second.
    QComboBox& opened = Box("CmbDataType");
    opened.setFont(WithPixelSize(opened.font(), 30));
    opened.showPopup();
    EXPECT_EQ(opened.view()->font().pixelSize(), 30);
    opened.hidePopup();
    opened.setFont(WithPixelSize(opened.font(), 12));
    EXPECT_EQ(opened.view()->font().pixelSize(), 12);

    // Reading the hint before the change gives a cached size the chance to go stale; the larger
    // font must still make the box taller.
    QComboBox& measured = Box("CmbVelocity");
    const QSize before = measured.sizeHint();
    measured.setFont(WithPixelSize(measured.font(), 40));
    EXPECT_GT(measured.sizeHint().height(), before.height());

    // Calling view() is enough to create the list, so here the font changes on a list that no
    // popup has shown yet.
    QComboBox& asked = Box("CmbScale");
    ASSERT_NE(asked.view(), nullptr);
    asked.setFont(WithPixelSize(asked.font(), 14));
    EXPECT_EQ(asked.view()->font().pixelSize(), 14);
}

// A box draws as QComboBox draws itself, whichever box of which look drew its frame first:
// boxes of the same size in other colours, states or with another item.
TEST(WindowComboBoxLook, DrawsAsQComboBoxInEveryLook) {
    struct Look {
        const char* name;
        QSize size;
        QColor button;
        bool enabled;
        bool underMouse;
        int item;
    };
    // The first entry is the base, and each later one changes exactly one property of it. A frame
    // kept from an earlier box and wrongly used again therefore gives differing pixels under the
    // name of the property that was overlooked.
    const Look looks[] = {
        {"first", {122, 29}, QColor(0xC0, 0xC0, 0xC0), true, false, 0},
        {"same look, other item", {122, 29}, QColor(0xC0, 0xC0, 0xC0), true, false, 1},
        {"other colour", {122, 29}, QColor(0x40, 0x80, 0x40), true, false, 0},
        {"disabled", {122, 29}, QColor(0xC0, 0xC0, 0xC0), false, false, 0},
        {"under the mouse", {122, 29}, QColor(0xC0, 0xC0, 0xC0), true, true, 0},
        {"other size", {90, 26}, QColor(0xC0, 0xC0, 0xC0), true, false, 0},
    };
    for (const Look& look : looks) {
        QComboBox plain;
        WindowComboBox window(nullptr);
        for (QComboBox* box : {&plain, static_cast<QComboBox*>(&window)}) {
            box->resize(look.size);
            QPalette palette = box->palette();
            palette.setColor(QPalette::Button, look.button);
            box->setPalette(palette);
            box->addItems({QStringLiteral("ONE"), QStringLiteral("TWO")});
            box->setCurrentIndex(look.item);
            box->setEnabled(look.enabled);
            // The boxes are never shown, so no pointer can enter them; the attribute is set by
            // hand to get the hover look.
            box->setAttribute(Qt::WA_UnderMouse, look.underMouse);
        }
        const auto pixels = [&look](QComboBox& box) {
            QImage image(look.size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels. The fill gives both images the same ground
            // wherever a box leaves pixels unpainted or blends with what lies below.
            image.fill(Qt::white);
            QPainter painter(&image);
            box.render(&painter);
            return image;
        };
        EXPECT_TRUE(pixels(window) == pixels(plain)) << look.name;
    }
}

}  // namespace
}  // namespace tavrix
