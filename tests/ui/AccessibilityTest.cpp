// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QAccessible>
#include <QApplication>
#include <set>

#include "model/UserTexts.h"
#include "tests/ui/EditorFixture.h"

namespace tavrix {
namespace {

// The window as a screen reader sees it through Qt's accessibility interfaces, and as a
// keyboard drives it.
class AccessibilityTest : public EditorFixture {
  protected:
    // The order matters: the window is shown, made active and waited for, because without an
    // active window there may be no focus widget, and Focused and Press use it unchecked. A failed
    // assertion here keeps the test's body from running.
    void SetUp() override {
        TForm1& form = Open();
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Qt keeps ownership of the interface, so callers hold a reference and must not delete it.
    QAccessibleInterface& Accessible(const char* name) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&W<QWidget>(name));
        EXPECT_NE(accessible, nullptr) << name;
        return *accessible;
    }
    static QString Name(QAccessibleInterface& accessible) {
        return accessible.text(QAccessible::Name);
    }

    QString Focused() { return QApplication::focusWidget()->objectName(); }
    // Sends the key to whichever widget has the focus at that moment, so a run of presses follows
    // the focus as it moves.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Presses key until the widget named target has the focus; false after limit presses.
    bool PressUntilFocused(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& target,
                           int limit = 60) {
        // The focus is checked before each press, so no key is sent when the target has it
        // already. The check after the loop lets the last allowed press count too.
        for (int i = 0; i < limit && Focused() != target; ++i) Press(key, modifiers);
        return Focused() == target;
    }
};

TEST_F(AccessibilityTest, ControlPicturesAreNamedAndDescribedByWhatTheySend) {
    struct Case {
        const char* target;
        const char* name;
        const char* description;
    };
    // Controls 1 to 16 are the pads, eight to a bank, so mCode16 is B8 (16 - 8). 17 is the slider
    // and the knobs start at 18, so mCode19 is Knob 2 (19 - 17).
    const Case cases[] = {
        {"mCode3", "Pad A3", "note 32 on channel 1"},
        {"mCode16", "Pad B8", "note 45 on channel 1"},
        {"mCode17", "Slider", "controller 7 on channel 1"},
        {"mCode19", "Knob 2", "controller 13 on channel 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        QAccessibleInterface& control = Accessible(c.target);
        EXPECT_EQ(control.role(), QAccessible::Button);
        EXPECT_EQ(Name(control), c.name);
        EXPECT_EQ(control.text(QAccessible::Description), c.description);
    }
    // The description follows the table.
    ClickControl(3);
    // The new value goes into the box while pad A3 is selected. Clicking control 4 commits it to
    // pad A3's record, and the description has to change from note 32 to note 38.
    ValueBox().setText("38");
    ClickControl(4);
    EXPECT_EQ(Accessible("mCode3").text(QAccessible::Description), "note 38 on channel 1");
}

TEST_F(AccessibilityTest, CommandLabelsArePushButtonsAndBoxesAreNamedByTheirCaptions) {
    QAccessibleInterface& save = Accessible("BtnSave");
    EXPECT_EQ(save.role(), QAccessible::Button);
    EXPECT_EQ(Name(save), "SAVE");
    ASSERT_NE(save.actionInterface(), nullptr);
    EXPECT_EQ(save.actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    // Pressing through the interface has to run the command itself, which shows in the message
    // that SAVE leaves in services_.
    save.actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(services_.informationTexts, std::vector<std::string>{kSavedText});
    EXPECT_EQ(Name(Accessible("BtnSyncFw")), "SYNC TO FW");

    // Each box is labelled by its caption. A text box takes the caption as its name; a combo
    // box is named by its item on Linux (Qt's convention there, which screen readers expect:
    // they read the caption through the relation) and by the caption elsewhere.
    const struct {
        const char* box;
        const char* caption;
        const char* label;
    } boxes[] = {{"CmbARPMode", "ARP MODE", "Label2"},
                 {"CmbKeyChannel", "KEY CHANNEL", "Label4"},
                 {"EdtValue", "VALUE", "LbVALUE"},
                 {"CmbChannel", "CHANNEL", "LbCHANNEL"},
                 {"CmbDataType", "TYPE", "LbType"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        QAccessibleInterface& box = Accessible(b.box);
        // This is the widget's own property, so it must equal the caption on every platform,
        // whatever name the interface reports for a combo box.
        EXPECT_EQ(W<QWidget>(b.box).accessibleName(), b.caption);
        if (box.role() == QAccessible::EditableText) {
            EXPECT_EQ(Name(box), b.caption);
        }
        const auto labelledBy = box.relations(QAccessible::Label);
        // Each relation is a pair of an interface and its kind. Exactly one label is expected, and
        // front() below needs the list not to be empty.
        ASSERT_EQ(labelledBy.size(), 1);
        EXPECT_EQ(labelledBy.front().first->object(), &W<QLabel>(b.label));
        EXPECT_EQ(Name(*labelledBy.front().first), b.caption);
    }
    EXPECT_EQ(Name(Accessible("EdtNameEditor")), "NAME");
}

TEST_F(AccessibilityTest, TheTreeHoldsOnlyWhatTheUserSees) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&Form());
    ASSERT_NE(window, nullptr);
    std::set<QString> names;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        auto* widget = qobject_cast<QWidget*>(child->object());
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->isHidden()) << widget->objectName().toStdString();
        // The index has to lead back to the same child, since assistive tools use it to find a
        // widget's place in the window.
        EXPECT_EQ(window->indexOfChild(child), i);
        names.insert(widget->objectName());
    }
    // The window opens with control 17 selected, hence ImgData17 here and ImgData5 among the
    // hidden ones below.
    for (const char* seen : {"BtnSave", "CmbARPMode", "EdtValue", "mCode5", "ImgData17"}) {
        EXPECT_TRUE(names.contains(seen)) << seen;
    }
    for (const char* hidden : {"Edit1", "Button1", "CbEnable", "BtselfSave", "ImgData5"}) {
        EXPECT_FALSE(names.contains(hidden)) << hidden;
    }
    // Selecting a pad hides the type and channel boxes: they leave the tree.
    ClickControl(5);
    bool typeBoxThere = false;
    // The names above were gathered before the click, so the tree is walked again with a fresh
    // child count.
    for (int i = 0; i < window->childCount(); ++i) {
        typeBoxThere = typeBoxThere || window->child(i)->object() == &Box("CmbDataType");
    }
    EXPECT_FALSE(typeBoxThere);
}

TEST_F(AccessibilityTest, TabGoesThroughCommandsBoxesControlsAndTheParameterAreaInReadingOrder) {
    W<QWidget>("BtnNEW").setFocus(Qt::TabFocusReason);
    QStringList order{Focused()};
    // The start and 40 presses give 41 names, exactly as many as expected holds: 16 in its first
    // list, 4 knobs, 16 pads and 5 boxes. A further tab stop needs a further press here.
    for (int i = 0; i < 40; ++i) {
        Press(Qt::Key_Tab);
        order << Focused();
    }
    QStringList expected{"BtnNEW",     "BtnOpen",   "BtnReset",      "BtnExport",
                         "BtnSave",    "BtnSyncPc", "BtnSyncFw",     "CmbARPMode",
                         "CmbARPTime", "CmbScale",  "CmbARPOctave",  "CmbVelocity",
                         "CmbPadMode", "CmbBeat",   "CmbKeyChannel", "mCode17"};
    // The knobs come before the pads although their numbers are higher: the order follows the
    // window's layout, not the numbering.
    for (int control = 18; control <= 21; ++control) expected << QString("mCode%1").arg(control);
    for (int control = 1; control <= 16; ++control) expected << QString("mCode%1").arg(control);
    expected << "EdtNameEditor"
             << "EdtValue"
             << "CmbChannel"
             << "CmbDataType"
             << "CmbDataDis";
    EXPECT_EQ(order.mid(0, expected.size()), expected);
}

// Select pad B5, type a value and SAVE, with the keyboard alone.
TEST_F(AccessibilityTest, AKeyboardOnlySessionSelectsAPadTypesAValueAndSaves) {
    W<QWidget>("BtnNEW").setFocus(Qt::TabFocusReason);
    // By the order tested above, the slider is the first control after the boxes, 15 Tabs from
    // BtnNEW and well within the limit of 60.
    ASSERT_TRUE(PressUntilFocused(Qt::Key_Tab, Qt::NoModifier, "mCode17"));
    Press(Qt::Key_Space);  // the slider, as a click selects it
    EXPECT_EQ(Form().CurrentControl(), 17);
    Press(Qt::Key_Down);  // bank A, below the slider
    Press(Qt::Key_Down);  // bank B
    // The second Down lands on mCode10, which is pad B2 (10 - 8). Three steps right from there
    // reach mCode13, pad B5.
    EXPECT_EQ(Focused(), "mCode10");
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), "mCode13");
    // Return has to select the focused pad just as Space selected the slider, so both keys are
    // covered.
    Press(Qt::Key_Return);
    EXPECT_EQ(Form().CurrentControl(), 13);
    EXPECT_TRUE(HighlightVisible(13));
    EXPECT_EQ(NameLabel(), "B|PAD5");

    ASSERT_TRUE(PressUntilFocused(Qt::Key_Tab, Qt::NoModifier, "EdtValue"));
    QTest::keyClicks(QApplication::focusWidget(), "99");  // Tab selected the old value
    EXPECT_EQ(ValueBox().text(), "99");
    // Shift+Tab walks the same order backwards, 33 steps from the value box to BtnSave. No other
    // control is selected after the typing, so the save has to take in the 99 without a click to
    // commit it.
    ASSERT_TRUE(PressUntilFocused(Qt::Key_Tab, Qt::ShiftModifier, "BtnSave"));
    Press(Qt::Key_Space);

    EXPECT_EQ(services_.informationTexts, std::vector<std::string>{kSavedText});
    // The preset is read back from disk, so the check covers what was written and not just the
    // table in memory.
    EXPECT_EQ(ReadPreset(Path("customer.cus"))[13].Value, 99);
    EXPECT_FALSE(Form().isWindowModified());
}

}  // namespace
}  // namespace tavrix
