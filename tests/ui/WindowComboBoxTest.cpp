// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QAbstractItemView>
#include <QApplication>

#include "tests/ui/EditorFixture.h"

namespace tavrix {
namespace {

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
    for (const Case& c : {Case{"CmbARPMode", 21}, Case{"CmbChannel", 19}, Case{"CmbDataDis", 16}}) {
        QComboBox& box = Box(c.box);
        box.showPopup();
        EXPECT_EQ(box.view()->font().pixelSize(), c.pixelHeight) << c.box;
        EXPECT_EQ(box.view()->model()->rowCount(), box.count()) << c.box;
        box.hidePopup();
    }

    QComboBox& opened = Box("CmbDataType");
    opened.setFont(WithPixelSize(opened.font(), 30));
    opened.showPopup();
    EXPECT_EQ(opened.view()->font().pixelSize(), 30);
    opened.hidePopup();
    opened.setFont(WithPixelSize(opened.font(), 12));
    EXPECT_EQ(opened.view()->font().pixelSize(), 12);

    QComboBox& measured = Box("CmbVelocity");
    const QSize before = measured.sizeHint();
    measured.setFont(WithPixelSize(measured.font(), 40));
    EXPECT_GT(measured.sizeHint().height(), before.height());

    QComboBox& asked = Box("CmbScale");
    ASSERT_NE(asked.view(), nullptr);
    asked.setFont(WithPixelSize(asked.font(), 14));
    EXPECT_EQ(asked.view()->font().pixelSize(), 14);
}

}  // namespace
}  // namespace tavrix
