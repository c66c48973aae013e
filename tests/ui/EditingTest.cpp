// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "model/ResetPara.h"
#include "model/UserTexts.h"
#include "tests/ui/EditorFixture.h"

namespace tavrix {
namespace {

class EditingTest : public EditorFixture {
  protected:
    void SetUp() override {
        ResetParaTable(factory_);
        TForm1& form = Open();
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The keyboard focus on a box the shortcuts do not concern.
        Box("CmbARPMode").setFocus();
    }

    void Key(QKeyCombination key, QWidget* where = nullptr) {
        QTest::keyClick(where != nullptr ? where : &Box("CmbARPMode"), key.key(),
                        key.keyboardModifiers());
    }
    void Undo() { Key(Qt::CTRL | Qt::Key_Z); }
    void Redo() { Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); }

    // Types value into the value box as a user does, then clicks control.
    void TypeValueThenClick(const char* value, int control) {
        ValueBox().clear();
        QTest::keyClicks(&ValueBox(), value);
        ClickControl(control);
    }

    QAction& Action(const char* name) { return W<QAction>(name); }

    // The entries of a menu, separators left out.
    static QStringList Texts(const QMenu& menu) {
        QStringList texts;
        for (const QAction* action : menu.actions()) {
            if (!action->isSeparator()) texts << action->text();
        }
        return texts;
    }

    // Right-clicks widget as the platform reports it, and closes the popup menu that opens;
    // the menu's object name.
    static QString PopupOpenedByRightClick(QWidget& widget) {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName();
                popup->close();
            }
        });
        const QPoint at = widget.rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &click);
        return shown;
    }

    void Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&Form(), &enter);
        lastDropAccepted_ = enter.isAccepted();
        if (!lastDropAccepted_) return;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&Form(), &drop);
    }

    ParaTable factory_;
    bool lastDropAccepted_ = false;
};

TEST_F(EditingTest, UndoAndRedoWalkTheCommitsSelectTheirControlAndWriteNothing) {
    const std::string fileBefore = Contents(Path("customer.cus"));
    EXPECT_FALSE(Form().isWindowModified());  // the first start wrote the factory table
    EXPECT_FALSE(Action("ActionUndo").isEnabled());
    TypeValueThenClick("90", 3);  // commits the slider, selects pad 3
    TypeValueThenClick("40", 5);  // commits pad 3
    EXPECT_TRUE(Form().isWindowModified());

    Undo();
    EXPECT_EQ(Form().Table()[3].Value, 32);
    EXPECT_EQ(Form().Table()[17].Value, 90);
    EXPECT_EQ(Form().CurrentControl(), 3);
    EXPECT_TRUE(HighlightVisible(3));
    EXPECT_FALSE(HighlightVisible(5));
    EXPECT_EQ(ValueBox().text(), "32");
    EXPECT_FALSE(Box("CmbDataType").isVisible());

    Undo();
    EXPECT_EQ(Form().Table(), factory_);
    EXPECT_EQ(Form().CurrentControl(), 17);
    EXPECT_TRUE(HighlightVisible(17));
    EXPECT_EQ(ValueBox().text(), "7");
    EXPECT_TRUE(Box("CmbDataType").isVisible());
    EXPECT_EQ(Box("CmbDataType").count(), 5);
    // Back where the file is: clean again.
    EXPECT_FALSE(Form().isWindowModified());
    EXPECT_FALSE(Action("ActionUndo").isEnabled());
    Undo();
    EXPECT_EQ(Form().Table(), factory_);

    Redo();
    EXPECT_EQ(Form().Table()[17].Value, 90);
    Key(Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(Form().Table()[3].Value, 40);
    EXPECT_EQ(Form().CurrentControl(), 3);
    EXPECT_FALSE(Action("ActionRedo").isEnabled());

    EXPECT_EQ(Contents(Path("customer.cus")), fileBefore);
    EXPECT_TRUE(services_.informationTexts.empty());
    EXPECT_TRUE(services_.errors.empty());
}

TEST_F(EditingTest, AClickThatChangesNothingIsNoStepAndEachCommandIsOne) {
    // The first commit of a factory record writes "[NAME]" into its empty NameEditor: one
    // step for the slider, one for pad 3; the third click changes nothing.
    ClickControl(3);
    ClickControl(3);
    ClickControl(3);
    ParaTable clicked = factory_;
    clicked[kSliderControl].NameEditor = kNoName;
    clicked[3].NameEditor = kNoName;
    ASSERT_EQ(Form().Table(), clicked);

    services_.yesNoAnswers = {true};
    Form().Table()[4].Value = 99;  // a device dump, as the link writes it
    Form().RegainData();
    ClickCommand("BtnNEW");
    EXPECT_FALSE(Form().isWindowModified());  // NEW wrote the factory table

    const std::string opened = Path("other.cus");
    WritePreset(opened, DistinctTable(40));
    services_.openAnswers = {opened};
    ClickCommand("BtnOpen");
    EXPECT_FALSE(Form().isWindowModified());

    Undo();                                  // OPEN
    EXPECT_EQ(Form().Table(), clicked);      // NEW's table: the factory values, NameEditor kept
    EXPECT_TRUE(Form().isWindowModified());  // the opened file holds another table
    Undo();                                  // NEW
    EXPECT_EQ(Form().Table()[4].Value, 99);
    EXPECT_EQ(Form().CurrentControl(), 4);
    Undo();  // the dump
    EXPECT_EQ(Form().Table(), clicked);
    Undo();  // pad 3's commit
    Undo();  // the slider's
    EXPECT_EQ(Form().Table(), factory_);
    EXPECT_FALSE(Action("ActionUndo").isEnabled());
}

TEST_F(EditingTest, EditsWaitingInTheWidgetsAreUndoneFirst) {
    ClickControl(3);
    ValueBox().clear();
    QTest::keyClicks(&ValueBox(), "77");
    Box("CmbARPMode").setFocus();
    Undo();
    EXPECT_EQ(ValueBox().text(), "32");
    EXPECT_EQ(Form().Table()[3].Value, 32);
    Redo();
    EXPECT_EQ(Form().Table()[3].Value, 77);
    EXPECT_EQ(ValueBox().text(), "77");
}

TEST_F(EditingTest, WhileABoxHasTypingToTakeBackTheUndoKeysAreTheBoxesOwn) {
    TypeValueThenClick("90", 3);  // one step the table can undo
    // A box the window just filled has no typing of its own: the keys undo the table's step.
    ValueBox().setFocus();
    Key(Qt::CTRL | Qt::Key_Z, &ValueBox());
    EXPECT_EQ(Form().CurrentControl(), 17);
    EXPECT_EQ(ValueBox().text(), "7");
    Key(Qt::CTRL | Qt::Key_Y, &ValueBox());
    EXPECT_EQ(ValueBox().text(), "90");

    for (QLineEdit* box : {&ValueBox(), &NameBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, "12");
        Key(Qt::CTRL | Qt::Key_Z, box);
        EXPECT_EQ(box->text(), "");  // the typed run is one step of the box
        Key(Qt::CTRL | Qt::Key_Y, box);
        EXPECT_EQ(box->text(), "12");
        Key(Qt::CTRL | Qt::Key_Z, box);
        Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z, box);
        EXPECT_EQ(box->text(), "12");
        EXPECT_EQ(Form().Table()[17].Value, 90);
    }
}

TEST_F(EditingTest, CopyAndPasteGiveOnePadsSettingsToAnotherAsOneStep) {
    ClickControl(3);
    ValueBox().clear();
    QTest::keyClicks(&ValueBox(), "36");  // copied though not committed yet
    Box("CmbARPMode").setFocus();
    Key(Qt::CTRL | Qt::Key_C);
    ClickControl(5);
    Key(Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(Form().Table()[5].Value, 36);
    EXPECT_EQ(Form().Table()[5].ParaName, "A|PAD5");
    EXPECT_EQ(ValueBox().text(), "36");
    EXPECT_EQ(NameLabel(), "A|PAD5");

    Undo();
    EXPECT_EQ(Form().Table()[5].Value, 34);
    EXPECT_EQ(Form().Table()[3].Value, 36);
    EXPECT_EQ(Form().CurrentControl(), 5);

    // A pad's settings do not go onto a knob.
    ClickControl(18);
    EXPECT_FALSE(Action("ActionPaste").isEnabled());
    const ParaTable before = Form().Table();
    Form().PasteSettings();
    EXPECT_EQ(Form().Table(), before);
}

TEST_F(EditingTest, TheControlMenuOffersPasteToTheBankAndTheHistory) {
    ClickControl(10);
    Form().CopySettings();
    ClickControl(3);
    std::unique_ptr<QMenu> menu = Form().MakeControlMenu();
    EXPECT_EQ(Texts(*menu), (QStringList{"Copy", "Paste", "Paste to every pad of bank A", "Undo",
                                         "Redo", "Follow the device"}));
    QAction* bank = menu->actions()[2];
    ASSERT_TRUE(bank->isEnabled());
    bank->trigger();
    for (int pad = 1; pad <= 8; ++pad) EXPECT_EQ(Form().Table()[pad].Value, 39) << pad;
    EXPECT_EQ(Form().Table()[9].Value, 38);
    Undo();
    for (int pad = 1; pad <= 8; ++pad) EXPECT_EQ(Form().Table()[pad].Value, 29 + pad) << pad;

    ClickControl(19);
    menu = Form().MakeControlMenu();
    EXPECT_EQ(menu->actions()[2]->text(), "Paste to every pad of its bank");
    EXPECT_FALSE(menu->actions()[2]->isEnabled());
}

TEST_F(EditingTest, ARightClickSelectsTheControlAndOpensItsMenu) {
    EXPECT_EQ(PopupOpenedByRightClick(W<ClickTarget>("mCode6")), "ControlMenu");
    EXPECT_EQ(Form().CurrentControl(), 6);
    EXPECT_TRUE(HighlightVisible(6));

    EXPECT_EQ(PopupOpenedByRightClick(W<CommandLabel>("BtnOpen")), "RecentPresetsMenu");
    EXPECT_EQ(services_.openDialogs, 0);
}

TEST_F(EditingTest, OpenSaveAndExportFillTheRecentListWhichOpensAgain) {
    const std::string first = Path("first.cus");
    WritePreset(first, DistinctTable(10));
    services_.openAnswers = {first};
    ClickCommand("BtnOpen");
    ClickCommand("BtnSave");
    services_.saveAnswers = {Path("copy.txt")};
    ClickCommand("BtnExport");
    services_.yesNoAnswers = {true};
    ClickCommand("BtnNEW");

    std::unique_ptr<QMenu> menu = Form().MakeRecentPresetsMenu();
    EXPECT_EQ(Texts(*menu), (QStringList{QString::fromStdString(Path("copy.cus")),
                                         QString::fromStdString(first)}));
    menu->actions()[0]->trigger();
    EXPECT_EQ(Form().ParaFilePath(), Path("copy.cus"));
    EXPECT_EQ(Form().Table(), DistinctTable(10));
    EXPECT_EQ(W<QLabel>("LbProFile").text(), "copy");
    // The settings file still names the preset of the next start only.
    EXPECT_EQ(Contents(Path("System.ini")).find("copy"), std::string::npos);

    std::filesystem::remove(Path("Recent.ini"));
    EXPECT_EQ(Texts(*Form().MakeRecentPresetsMenu()), QStringList{"No preset opened or saved yet"});
}

TEST_F(EditingTest, ADroppedPresetIsOpenedAsOpenDoes) {
    const std::string dropped = Path("drop set.CUS");
    WritePreset(dropped, DistinctTable(20));
    Drop(QString::fromStdString(Path("notes.txt")));
    EXPECT_FALSE(lastDropAccepted_);
    Drop(QString::fromStdString(dropped));
    EXPECT_TRUE(lastDropAccepted_);
    // In the system's notation, as the open dialog gives it ("C:\\...\\drop set.CUS").
    EXPECT_EQ(Form().ParaFilePath(),
              QDir::toNativeSeparators(QString::fromStdString(dropped)).toStdString());
    EXPECT_EQ(Form().Table(), DistinctTable(20));
    EXPECT_EQ(W<QLabel>("LbProFile").text(), "drop set");
    EXPECT_EQ(services_.openDialogs, 0);
}

TEST_F(EditingTest, ClosingWithUnsavedWorkAsksAndEachAnswerDoesItsPart) {
    // Nothing changed: the window closes without a question.
    ASSERT_TRUE(Form().close());
    EXPECT_TRUE(services_.questions.empty());
    Form().show();

    // An edit still in the value box counts as unsaved work.
    ValueBox().clear();
    QTest::keyClicks(&ValueBox(), "55");
    services_.unsavedWorkAnswers = {UnsavedWorkAnswer::Cancel};
    EXPECT_FALSE(Form().close());
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(ValueBox().text(), "55");

    services_.unsavedWorkAnswers = {UnsavedWorkAnswer::Save};
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(ReadPreset(Path("customer.cus"))[kSliderControl].Value, 55);
    EXPECT_EQ(services_.informationTexts, std::vector<std::string>{kSavedText});
    Form().show();

    TypeValueThenClick("66", 3);
    EXPECT_TRUE(Form().isWindowModified());
    services_.unsavedWorkAnswers = {UnsavedWorkAnswer::Discard};
    EXPECT_TRUE(Form().close());
    EXPECT_EQ(ReadPreset(Path("customer.cus"))[kSliderControl].Value, 55);
    EXPECT_EQ(services_.questions.size(), 3u);
}

TEST_F(EditingTest, AFailedSaveOnClosingKeepsTheWindowOpen) {
    std::filesystem::create_directory(Path("sets"));
    const std::string inSets = Path("sets/live.cus");
    WritePreset(inSets, factory_);
    services_.openAnswers = {inSets};
    ClickCommand("BtnOpen");
    TypeValueThenClick("66", 3);
    // The preset's folder is gone: a file of that name stands there.
    std::filesystem::remove_all(Path("sets"));
    { std::ofstream(Path("sets")) << "x"; }

    services_.unsavedWorkAnswers = {UnsavedWorkAnswer::Save};
    EXPECT_FALSE(Form().close());
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(services_.errors.size(), 1u);
    EXPECT_TRUE(services_.informationTexts.empty());
}

TEST_F(EditingTest, FollowingTheDeviceSelectsTheControlAMessageNames) {
    ValueBox().clear();
    QTest::keyClicks(&ValueBox(), "88");
    Form().MessageArrived({0x90, 32, 100});
    EXPECT_EQ(Form().CurrentControl(), 17);  // off at start

    Key(Qt::CTRL | Qt::Key_L);
    EXPECT_TRUE(Form().FollowsDevice());
    EXPECT_EQ(W<ClickTarget>("mCode1").cursor().shape(), Qt::CrossCursor);
    Form().MessageArrived({0x90, 32, 100});
    EXPECT_EQ(Form().CurrentControl(), 3);
    EXPECT_TRUE(HighlightVisible(3));
    EXPECT_EQ(Form().Table()[kSliderControl].Value, 88);  // committed as a click commits
    Form().MessageArrived({0xB0, 13, 5});
    EXPECT_EQ(Form().CurrentControl(), 19);
    Form().MessageArrived({0xC0, 1, 0});
    EXPECT_EQ(Form().CurrentControl(), 19);

    Key(Qt::CTRL | Qt::Key_L);
    EXPECT_FALSE(Form().FollowsDevice());
    EXPECT_EQ(W<ClickTarget>("mCode1").cursor().shape(), Qt::PointingHandCursor);
    Form().MessageArrived({0x90, 30, 100});
    EXPECT_EQ(Form().CurrentControl(), 19);
}

}  // namespace
}  // namespace tavrix
