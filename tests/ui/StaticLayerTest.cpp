// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/StaticLayer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>

#include "tests/ui/EditorFixture.h"
#include "ui/WindowFont.h"

namespace tavrix {
namespace {

// Checks that a saved picture of the widgets that never change can stand in for them at the next
// start. A first window is drawn and its layer written by Refresh; a second window loads that file
// and is compared with the first, pixel by pixel. Load covers the window only if the file is whole
// and fits the widgets' places, and Refresh removes the cover and writes the file anew. The last
// test runs the same cycle on the editor's own window.
QImage Pixels(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// No event loop runs between the steps of a test, so work the window has put off until later
// happens only when it is called for here.
void RunPostedWork() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A window like the editor's in small: a caption and a bar that never change, and a value
// above the bar that does.
struct SmallWindow {
    struct Look {
        QString caption = QStringLiteral("CAPTION");
        QPoint captionAt{10, 10};
        // Siblings are stacked in the order they are created, so true puts the value label beneath
        // the bar.
        bool valueBuiltFirst = false;
    };

    explicit SmallWindow(const Look& look) {
        window.resize(200, 100);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0x20, 0x30, 0x40));
        palette.setColor(QPalette::WindowText, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        if (look.valueBuiltFirst) AddValue();
        auto* caption = new QLabel(look.caption, &window);
        caption->setFont(WindowFont(19));
        caption->setGeometry(QRect(look.captionAt, QSize(120, 30)));
        // Only the caption and the bar are added to the layer. The value label is left out because
        // its text changes.
        layer.Add(*caption);
        auto* bar = new QLabel(&window);
        bar->setGeometry(0, 60, 200, 20);
        bar->setAutoFillBackground(true);
        layer.Add(*bar);
        if (!look.valueBuiltFirst) AddValue();
    }

    void AddValue() {
        auto* value = new QLabel(QStringLiteral("42"), &window);
        value->setFont(WindowFont(19));
        // The label covers heights 55 to 85 and the bar 60 to 80, so they overlap and the building
        // order decides which is on top.
        value->setGeometry(100, 55, 40, 30);
    }

    QWidget window;
    // Declared after the window, so it is built when the window exists and destroyed before it.
    StaticLayer layer{window, WindowFont(19)};
};

class StaticLayerTest : public ::testing::Test {
  protected:
    // The file the first start of a window of look writes, and that start's pixels.
    QImage FirstStart(const SmallWindow::Look& look = {}) {
        SmallWindow first(look);
        // Grabbed before Refresh and without a Load, so these are the pixels the widgets drew
        // themselves.
        QImage pixels = Pixels(first.window);
        first.layer.Refresh(file_);
        return pixels;
    }

    testing::TemporaryFolder folder_;
    // Built from folder_, which therefore has to be declared first.
    QString file_ = QString::fromStdString(folder_.path()) + QStringLiteral("Window.layer");
};

TEST_F(StaticLayerTest, TheNextStartCopiesThePixelsTheWidgetsDrew) {
    const QImage live = FirstStart();
    SmallWindow next({});
    next.layer.Load(file_);
    ASSERT_TRUE(next.layer.Covering());
    EXPECT_TRUE(Pixels(next.window) == live);
}

TEST_F(StaticLayerTest, StalePixelsShowUntilTheFirstPaintAndAreReplacedThen) {
    const QImage old = FirstStart();
    // Only the wording differs; places and sizes are the same, so the old file is still accepted
    // and shows the old caption.
    const SmallWindow::Look renamed{.caption = QStringLiteral("RENAMED")};
    SmallWindow next(renamed);
    next.layer.Load(file_);
    ASSERT_TRUE(next.layer.Covering());
    EXPECT_TRUE(Pixels(next.window) == old);

    // Refresh has two effects, tested in turn: this window shows its own widgets again, and the
    // file now holds the new caption for the third window.
    next.layer.Refresh(file_);
    EXPECT_FALSE(next.layer.Covering());
    const QImage live = Pixels(next.window);
    EXPECT_FALSE(live == old);
    SmallWindow third(renamed);
    third.layer.Load(file_);
    ASSERT_TRUE(third.layer.Covering());
    EXPECT_TRUE(Pixels(third.window) == live);
}

TEST_F(StaticLayerTest, AFileForWidgetsElsewhereIsNotUsed) {
    FirstStart();
    // Two pixels to the right of the usual 10 are enough for the file to be refused.
    SmallWindow moved({.captionAt = {12, 10}});
    moved.layer.Load(file_);
    EXPECT_FALSE(moved.layer.Covering());
}

TEST_F(StaticLayerTest, NoFileWhenAChangingWidgetLiesBeneathAnUnchangingOne) {
    // A picture of the bar would hide the part of the value label that lies under it, so no layer
    // is written at all.
    FirstStart({.valueBuiltFirst = true});
    EXPECT_FALSE(QFile::exists(file_));
}

TEST_F(StaticLayerTest, ADamagedFileIsNotUsed) {
    FirstStart();
    QFile written(file_);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray whole = written.readAll();
    written.close();
    QByteArray retagged = whole;
    retagged[0] = 'X';
    // The cases are an empty file, cuts after 3 and 10 bytes, at the middle and just before the
    // last byte, and a file of full length whose first byte is wrong.
    for (const QByteArray& damaged : {QByteArray(), whole.left(3), whole.left(10),
                                      whole.left(whole.size() / 2), whole.chopped(1), retagged}) {
        QFile out(file_);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        SmallWindow next({});
        next.layer.Load(file_);
        EXPECT_FALSE(next.layer.Covering()) << damaged.size() << " bytes";
    }
}

// The editor's window: its second start shows what its first drew.
class WindowStaticLayerTest : public EditorFixture {};

TEST_F(WindowStaticLayerTest, TheWindowAtItsNextStartLooksAsItsFirstStartDrewIt) {
    // A file left by an earlier run would cover the first window, and its pixels would then not be
    // freshly drawn.
    QFile::remove(TForm1::StaticLayerFile());
    const QImage live = Pixels(Open());
    // The window writes its layer in work it has put off, so the file is there only after this
    // call.
    RunPostedWork();
    ASSERT_TRUE(QFile::exists(TForm1::StaticLayerFile()));
    EXPECT_TRUE(Pixels(Open()) == live);
}

}  // namespace
}  // namespace tavrix
