// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include "document/ParameterRules.h"
#include "model/ResetPara.h"
#include "tests/ui/EditorFixture.h"
#include "ui/FormConnectionView.h"

namespace tavrix {
namespace {

// Each test starts with the window already open and the slider, control 17, selected. That is why
// the first click on another control in a test commits the boxes into record 17. The window is
// opened but not shown, so tests that need focus, exposure or a native window call show
// themselves.
class WindowTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Open();
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with a
        // window that reported a problem while opening. Tests that later compare the error list as
        // a whole rely on it being empty here.
        ASSERT_TRUE(services_.errors.empty());
    }

    // Walks through all the controls and not just the expected one, so a highlight left behind on
    // the previous control fails as well as a missing one. Numbers start at 1.
    void ExpectOnlyHighlight(int control) {
        for (int other = 1; other <= kControlCount; ++other) {
            EXPECT_EQ(HighlightVisible(other), other == control) << "ImgData" << other;
        }
    }
    // Asks isHidden and not isVisible, because most tests never show the window: isVisible is
    // false for every child of an unshown window, while isHidden tells whether the widget itself
    // was hidden. The two boxes and their captions must change together.
    void ExpectTypeAndChannelVisible(bool visible) {
        for (const char* name : {"CmbDataType", "LbType", "CmbChannel", "LbCHANNEL"}) {
            EXPECT_EQ(!W<QWidget>(name).isHidden(), visible) << name;
        }
    }
};

TEST_F(WindowTest, WidgetsSitWhereTheLayoutPutsThem) {
    struct Place {
        const char* name;
        QRect box;
    };
    // Boxes are x, y, width and height within the parent. The last entry starts at x = 1112, to
    // the right of the 1070 pixel wide window, so it is laid out but out of sight at the normal
    // size.
    for (const Place& p : {
             Place{"Label6", {32, 16, 857, 65}},
             Place{"LbProFile", {16, 83, 473, 38}},
             Place{"BtnSyncFw", {270, 247, 218, 32}},
             Place{"ShEXPORT", {128, 192, 106, 35}},
             Place{"ProBarToFW", {269, 277, 220, 16}},
             Place{"CmbKeyChannel", {831, 261, 90, 29}},
             Place{"EdtValue", {640, 419, 43, 26}},
             Place{"CmbDataDis", {983, 513, 66, 20}},
             Place{"ImgData1", {24, 394, 70, 70}},
             Place{"ImgbData8", {528, 394, 70, 70}},
             Place{"mCode9", {33, 482, 52, 52}},
             Place{"ImgData16", {528, 474, 70, 70}},
             Place{"ImgbData17", {32, 330, 129, 47}},
             Place{"mCode17", {33, 330, 128, 47}},
             Place{"ImgData18", {200, 322, 75, 65}},
             Place{"mCode21", {539, 325, 70, 62}},
             Place{"Shape2", {19, 471, 606, 76}},
             Place{"lbxOutputDevices", {1112, 312, 255, 89}},
         }) {
        EXPECT_EQ(W<QWidget>(p.name).geometry(), p.box) << p.name;
    }
    EXPECT_EQ(Form().size(), QSize(1070, 562));
    // windowTitle returns the text as it was set, with the [*] still in it. Qt replaces that mark
    // only in the title bar, by an asterisk while the window is marked as modified.
    EXPECT_EQ(Form().windowTitle(), "Tavrix-Q7 MIDI Editor V0.2[*]");
    EXPECT_EQ(W<QLabel>("LbConnect").text(), "Disconnect");
    EXPECT_EQ(W<QLabel>("Label14").text(), "A");
    EXPECT_EQ(W<CommandLabel>("BtnSyncPc").text(), "SYNC TO PC");
    EXPECT_EQ(W<CommandLabel>("BtnNEW").cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(W<ClickTarget>("mCode5").cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(W<ClickTarget>("mCode5").Tag(), 5);
}

// The packaged icon (packaging/org.tavrix.Q7Editor.svg), at every size a window manager or a
// task bar takes; at 64 pixels, its design size, its parts in their colours.
TEST_F(WindowTest, CarriesTheProgramIconAtTheSizesWindowManagersUse) {
    const QIcon icon = Form().windowIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    }
    // QIcon may hand out a smaller pixmap than the one asked for. The size is therefore asserted
    // first, since the points below are positions in a picture of exactly 64 by 64 pixels.
    const QImage picture = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(picture.size(), QSize(64, 64));
    struct Part {
        const char* name;
        QPoint at;
        QColor colour;
    };
    // Colours are compared exactly, alpha included, so each point has to lie in a flat area away
    // from smoothed edges. Alpha is also what separates the transparent corner from the opaque
    // black of the left pad.
    for (const Part& part : {
             Part{"corner outside the rounded body", {0, 0}, QColor(0, 0, 0, 0)},
             Part{"body", {32, 27}, QColor(0x23, 0x19, 0x16)},
             Part{"slider knob", {26, 10}, QColor(0xFF, 0x00, 0x00)},
             Part{"slider track", {45, 16}, QColor(0xC0, 0xC0, 0xC0)},
             Part{"left pad", {19, 41}, QColor(0x00, 0x00, 0x00)},
             Part{"left pad's rim", {8, 41}, QColor(0x5B, 0xF0, 0xE1)},
             Part{"right pad's rim", {56, 41}, QColor(0xF3, 0x72, 0xED)},
         }) {
        EXPECT_EQ(picture.pixelColor(part.at), part.colour) << part.name;
    }
}

TEST_F(WindowTest, ClickTargetsLieAboveTheHighlightsAndHighlightsAboveThePictures) {
    // Stacking follows creation order: a later child lies above an earlier one.
    const QObjectList& children = Form().children();
    // Holds for direct children of the form, as indexOf answers -1 for any other object. Widgets
    // compared here must therefore not be moved into a container.
    const auto position = [&](const char* name) { return children.indexOf(&W<QWidget>(name)); };
    EXPECT_LT(position("ImgbData18"), position("Shape1"));
    EXPECT_LT(position("Shape1"), position("ImgbData1"));
    EXPECT_LT(position("ImgbData8"), position("Shape2"));
    EXPECT_LT(position("Shape2"), position("ImgbData9"));
    EXPECT_LT(position("Label16"), position("ImgData1"));
    EXPECT_LT(position("ImgData21"), position("mCode1"));
    // The point lies inside ImgData1, which spans 24 to 93 across and 394 to 463 down. childAt
    // returns the topmost child there, so this shows that a click on the highlight's area reaches
    // the click target above it.
    EXPECT_EQ(Form().childAt(QPoint(60, 430)), &W<QWidget>("mCode1"));
}

TEST_F(WindowTest, HiddenWidgetsExistButAreHidden) {
    for (const char* name : {"Edit1", "Button1", "Button2", "CbEnable", "LbENABLE", "Label12",
                             "Label31", "CmbControlMode", "BtselfSave", "LbUSBNum"}) {
        EXPECT_TRUE(W<QWidget>(name).isHidden()) << name;
    }
    // This asks only that the list exists under its name and type. Whether it can be seen is a
    // matter for the test of the shown window.
    EXPECT_NO_THROW(W<QListWidget>("lbxInputDevices"));
}

// An enlarged window shows the port lists beyond its right edge; the hidden widgets stay hidden.
TEST_F(WindowTest, TheShownWindowHasThePortListsAndKeepsTheHiddenWidgetsHidden) {
    // isVisible is true only once the window itself is shown, hence the wait. It does not depend
    // on the window's size: the lists count as visible although they start at x = 1111, past the
    // right edge.
    Form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    for (const char* name : {"lbxInputDevices", "lbxOutputDevices", "LbInputD", "LbOutputD"}) {
        EXPECT_TRUE(W<QWidget>(name).isVisible()) << name;
    }
    EXPECT_EQ(W<QWidget>("lbxInputDevices").geometry(), QRect(1111, 208, 256, 81));
    for (const char* name : {"Edit1", "BtselfSave", "LbUSBNum"}) {
        EXPECT_TRUE(W<QWidget>(name).isHidden()) << name;
    }
}

TEST_F(WindowTest, TimersHaveTheirIntervalsAndOnlyTheUsbProbeRuns) {
    struct TimerCase {
        const char* name;
        int interval;
        bool active;
    };
    // A stopped QTimer keeps its interval, so the three idle timers can be checked before anything
    // has started them.
    for (const TimerCase& t :
         {TimerCase{"Timer3", 300, false}, TimerCase{"TimerSyncFW", 100, false},
          TimerCase{"TimerSyncPC", 100, false}, TimerCase{"TimerCheckUSB", 1000, true}}) {
        EXPECT_EQ(W<QTimer>(t.name).interval(), t.interval) << t.name;
        EXPECT_EQ(W<QTimer>(t.name).isActive(), t.active) << t.name;
    }
}

TEST_F(WindowTest, CaptionTakesASuffix) {
    Form().SetCaptionSuffix(QString::fromUtf8(" — virtual device"));
    // The suffix goes behind the [*] mark, which has to survive the change: without it Qt has no
    // place to show that the window is modified.
    EXPECT_EQ(Form().windowTitle(),
              QString::fromUtf8("Tavrix-Q7 MIDI Editor V0.2[*] — virtual device"));
}

TEST_F(WindowTest, ValueBoxIsPreparedCentredWithThreeCharacters) {
    EXPECT_EQ(ValueBox().maxLength(), 3);
    // The alignment may carry a vertical flag too, so the horizontal part is masked out before the
    // comparison.
    EXPECT_EQ(ValueBox().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    ValueBox().clear();
    QTest::keyClicks(&ValueBox(), "12345");
    EXPECT_EQ(ValueBox().text(), "123");
}

// The limit is on what the user types or pastes: a stored value that needs more characters
// (from a damaged or foreign file) is shown whole by every refresh and kept on commit.
TEST_F(WindowTest, StoredValuesLongerThanTheLimitAreShownWholeAndKept) {
    // -100 needs four characters and -1000 five, while the box takes three. If a refresh cut the
    // text to the limit, the next click would commit the shortened number and change the stored
    // value without any edit by the user.
    ParaTable table = DistinctTable(0);
    table[kSliderControl].Value = -100;
    table[3].Value = -1000;
    WritePreset(Path("customer.cus"), table);
    // Opens the window a second time, since the one from SetUp was opened before customer.cus was
    // written.
    Open();
    EXPECT_EQ(ValueBox().text(), "-100");
    ClickControl(3);
    EXPECT_EQ(Form().Table()[kSliderControl].Value, -100);
    EXPECT_EQ(ValueBox().text(), "-1000");

    table[3].Value = -128;
    WritePreset(Path("opened.cus"), table);
    // The answer must be queued before the click that asks for a file. Control 3 is still selected
    // when the preset is opened, so the box shows that record's new value of -128.
    services_.openAnswers.push_back(Path("opened.cus"));
    ClickCommand("BtnOpen");
    EXPECT_EQ(ValueBox().text(), "-128");
    ClickControl(kSliderControl);
    EXPECT_EQ(Form().Table()[3].Value, -128);

    // What the user types stays within the limit: a long value can be shortened, not
    // lengthened, and once it is short the limit holds again.
    EXPECT_EQ(ValueBox().text(), "-100");
    ValueBox().setFocus();
    // Puts the cursor at the end without selecting anything. With a selection the key would
    // replace text instead of adding a fifth character to the four.
    ValueBox().end(false);
    QTest::keyClick(&ValueBox(), Qt::Key_5);
    EXPECT_EQ(ValueBox().text(), "-100");
    QTest::keyClick(&ValueBox(), Qt::Key_Backspace);
    QTest::keyClick(&ValueBox(), Qt::Key_5);
    EXPECT_EQ(ValueBox().text(), "-10");
    ValueBox().selectAll();
    // The first key replaces the selected text, so the count starts afresh: 4, 5 and 6 are taken
    // and 7 is refused.
    QTest::keyClicks(&ValueBox(), "4567");
    EXPECT_EQ(ValueBox().text(), "456");
}

TEST_F(WindowTest, ClickCommitsThePreviousControlAndShowsTheNewOne) {
    // The commit caps the value: 200 is stored as 127. The click on control 3 writes the box into
    // record 17 first and only then shows record 3, whose value is 32.
    ValueBox().setText("200");
    ClickControl(3);
    EXPECT_EQ(Form().Table()[17].Value, 127);
    EXPECT_EQ(Form().CurrentControl(), 3);
    EXPECT_EQ(ValueBox().text(), "32");
    EXPECT_EQ(NameLabel(), "A|PAD3");
    ExpectOnlyHighlight(3);

    struct Case {
        const char* text;
        int32_t stored;
    };
    // Clicking the selected control commits its edits and shows it again.
    ClickControl(4);
    // An empty box is stored as 0 and shown again as 0. A negative number is kept as it is, so -5
    // stays -5. Clicking the selected control both commits and refreshes, which lets one click
    // check the record and the box.
    for (const Case& c : {Case{"", 0}, Case{"-5", -5}, Case{"99", 99}}) {
        ValueBox().setText(c.text);  // as a paste would put it there
        ClickControl(4);
        EXPECT_EQ(ValueBox().text(), QString::number(c.stored));
        EXPECT_EQ(Form().Table()[4].Value, c.stored) << "'" << c.text << "'";
    }
}

// Each click commits the name box to the control selected before it, so the record to look at is
// always the previous one: the click on 1 writes record 17, the click on 2 writes record 1, and
// the click on 5 writes record 2.
TEST_F(WindowTest, NameBoxRules) {
    // Left empty: NameEditor becomes "[NAME]" and ParaName stays.
    NameBox().clear();
    ClickControl(1);
    EXPECT_EQ(Form().Table()[17].NameEditor, "[NAME]");
    EXPECT_EQ(Form().Table()[17].ParaName, "Slider");
    // A control with a name shows it in the label and empties the box.
    EXPECT_EQ(NameLabel(), "A|PAD1");
    EXPECT_EQ(NameBox().text(), "");

    NameBox().setText("Kick");
    ClickControl(2);
    EXPECT_EQ(Form().Table()[1].ParaName, "Kick");
    EXPECT_EQ(Form().Table()[1].NameEditor, "Kick");

    // Names are cut at 80 characters, and both name fields get the same shortened text.
    NameBox().setText(QString(100, 'n'));
    ClickControl(5);
    EXPECT_EQ(Form().Table()[2].ParaName, std::string(80, 'n'));
    EXPECT_EQ(Form().Table()[2].NameEditor, std::string(80, 'n'));

    // A control without a name shows "[NAME]" in the box.
    Form().Table()[6].ParaName.clear();
    ClickControl(6);
    EXPECT_EQ(NameBox().text(), "[NAME]");
    EXPECT_EQ(NameLabel(), "");

    // Typing "[NAME]" itself keeps the name.
    ClickControl(1);
    NameBox().setText("[NAME]");
    ClickControl(2);
    EXPECT_EQ(Form().Table()[1].ParaName, "Kick");
    // The two fields part here: NameEditor takes the placeholder literally and loses "Kick", while
    // ParaName ignores it.
    EXPECT_EQ(Form().Table()[1].NameEditor, "[NAME]");
}

TEST_F(WindowTest, NamesAreStoredAsAnsiAndShownAsUnicode) {
    NameBox().setText(QString::fromUtf8("Caf\u00e9 \u20ac"));
    ClickControl(1);
    // Each character becomes one byte: é is E9 and the euro sign is 80, its place in Windows-1252,
    // whereas Latin-1 has no euro sign. Clicking the slider again turns the bytes back into the
    // same text.
    EXPECT_EQ(Form().Table()[17].ParaName, "Caf\xe9 \x80");
    ClickControl(17);
    EXPECT_EQ(NameLabel(), QString::fromUtf8("Caf\u00e9 \u20ac"));
}

// Names come from the user and from files: markup in them is shown as typed, never obeyed.
TEST_F(WindowTest, LabelsShowDataAsPlainText) {
    const QString markup = QStringLiteral("<u>Kick</u>");
    NameBox().setText(markup);
    ClickControl(1);
    ClickControl(17);
    EXPECT_EQ(NameLabel(), markup);

#ifdef _WIN32
    // Windows refuses '<' and '>' in file names; an entity is what markup would turn into '<'.
    const std::string presetName = "&lt;i&gt;live";
#else
    const std::string presetName = "<i>live";
#endif
    const std::string preset = Path(presetName + ".cus");
    ParaTable table = DistinctTable(0);
    table[kSliderControl].ParaName = "<img src=kick.png>";
    WritePreset(preset, table);
    services_.openAnswers.push_back(preset);
    ClickCommand("BtnOpen");
    EXPECT_EQ(W<QLabel>("LbProFile").text().toStdString(), presetName);
    EXPECT_EQ(NameLabel(), "<img src=kick.png>");

    Form().ShowMonitorTexts({"<i>9</i>", "<s>1</s>", "<b>2</b>"});
    FormConnectionView connection(Form());
    connection.ShowVersionText("<font color=red>FW</font>");
    connection.ShowConnectLabel("<b>Connect</b>", 0x00FF00);
    connection.ShowUsbNum("<i>1</i>");

    for (const char* name : {"BtnParaName", "LbProFile", "LbStatus", "LbData1", "LbData2",
                             "LbVersions", "LbConnect", "LbUSBNum"}) {
        const QLabel& label = W<QLabel>(name);
        // Makes sure each label really holds one of the markup texts set above. A file name on
        // Windows starts with an entity, hence the second character.
        EXPECT_TRUE(label.text().startsWith('<') || label.text().startsWith('&')) << name;
        // QLabel::text returns the raw string even when the label draws it as rich text. Comparing
        // texts alone would not notice markup being obeyed, so the format is checked as well.
        EXPECT_EQ(label.textFormat(), Qt::PlainText) << name;
    }
}

// A double click is one click: the second press neither commits again nor stores the name box
// that the first click's refresh has just filled.
TEST_F(WindowTest, DoubleClickOnAControlIsOneClick) {
    Form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
    // The slider comes first because it is already selected, so that pass double-clicks the
    // current control. The second pass moves from the slider to control 3. A second commit would
    // spoil record 17 in the first pass and record 3 in the second.
    for (const int control : {kSliderControl, 3}) {
        SCOPED_TRACE(control);
        const int before = Form().CurrentControl();
        const std::string otherNameEditor = Form().Table()[control].NameEditor;
        NameBox().setText("Orig");
        const std::string name = "mCode" + std::to_string(control);
        const auto& target = W<ClickTarget>(name.c_str());

        // The clicks go to the native window, and Qt looks up the widget under the position as it
        // does for a real mouse. This needs the window shown, since it has no handle before, and a
        // position in the form's coordinates.
        QTest::mouseDClick(Form().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           target.mapTo(&Form(), target.rect().center()));

        EXPECT_EQ(Form().CurrentControl(), control);
        EXPECT_EQ(Form().Table()[before].NameEditor, "Orig");
        EXPECT_EQ(Form().Table()[before].ParaName, "Orig");
        if (control != before) {
            EXPECT_EQ(Form().Table()[control].NameEditor, otherNameEditor);
        }
        ExpectOnlyHighlight(control);
    }
}

TEST_F(WindowTest, TypeListFollowsTheControlAndBoundsItsDataType) {
    EXPECT_EQ(Box("CmbDataType").count(), 5);
    ClickControl(18);
    EXPECT_EQ(Box("CmbDataType").count(), 6);
    EXPECT_EQ(Box("CmbDataType").currentText(), "CC(Relative)");
    ExpectTypeAndChannelVisible(true);

    Form().Table()[19].DataType = 5;
    // Control 20 has six types, so 5 is the highest index. The 9 is lowered to 5 in the record
    // itself when the control is selected, not just in the box.
    Form().Table()[20].DataType = 9;
    ClickControl(19);
    EXPECT_EQ(Box("CmbDataType").currentText(), "CC(Absolute)");
    ClickControl(20);
    EXPECT_EQ(Form().Table()[20].DataType, 5);

    // For the slider and the pads the list has five entries, so the highest index is 4. A pad
    // holding 5 or 6 is brought down to 4 as it is selected, although its type box is hidden.
    for (const int32_t stored : {5, 6}) {
        Form().Table()[17].DataType = stored;
        Form().Table()[7].DataType = stored;
        ClickControl(7);
        EXPECT_EQ(Form().Table()[7].DataType, 4) << stored;
        ExpectTypeAndChannelVisible(false);
        ClickControl(17);
        EXPECT_EQ(Form().Table()[17].DataType, 4) << stored;
        EXPECT_EQ(Box("CmbDataType").currentText(), "CC");
        ExpectTypeAndChannelVisible(true);
    }

    // A negative type from a damaged file shows as no selection and is committed as -1.
    Form().Table()[21].DataType = -2;
    ClickControl(21);
    EXPECT_EQ(Box("CmbDataType").currentIndex(), -1);
    ClickControl(17);
    EXPECT_EQ(Form().Table()[21].DataType, -1);
}

TEST_F(WindowTest, PadsCommitTheHiddenBoxesAsTheyStand) {
    // The slider's channel 3 and type PC stay in the hidden boxes while a pad is selected.
    Box("CmbChannel").setCurrentIndex(3);
    Box("CmbDataType").setCurrentIndex(1);
    ClickControl(9);
    EXPECT_EQ(Form().Table()[17].Channel, 3);
    EXPECT_EQ(Form().Table()[17].DataType, 1);
    // The hidden boxes are filled with the pad's own type and channel. Otherwise the next commit
    // would write the slider's PC and channel 3 into the pad.
    EXPECT_EQ(Box("CmbDataType").currentText(), "NOTE");
    EXPECT_EQ(Box("CmbChannel").currentIndex(), 0);
}

TEST_F(WindowTest, InvalidValueStopsTheClickAfterTheHighlight) {
    // A copy, so that the comparison below can tell whether the failed click changed any record.
    const ParaTable before = Form().Table();
    ValueBox().setText("abc");
    ClickControl(3);
    EXPECT_EQ(services_.errors, std::vector<std::string>{"'abc' is not a valid integer value"});
    // The highlight moves before the text is converted, and the failed conversion ends the click
    // there. Highlight and selection therefore differ afterwards: 3 is lit while 17 stays
    // selected, with its name and the faulty text still shown for correction.
    ExpectOnlyHighlight(3);
    EXPECT_EQ(Form().CurrentControl(), 17);
    EXPECT_EQ(Form().Table(), before);
    EXPECT_EQ(NameLabel(), "Slider");
    EXPECT_EQ(ValueBox().text(), "abc");
}

// Tab moves the focus on as in every other box of the window; it types no character into the
// value box, so its filter does not see it.
TEST_F(WindowTest, TabLeavesTheValueBox) {
    Form().show();
    // A widget receives the keyboard focus only in an active window, so the window is activated
    // and waited for before the focus is set.
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    ValueBox().setFocus();
    ASSERT_TRUE(ValueBox().hasFocus());
    QTest::keyClick(&ValueBox(), Qt::Key_Tab);
    EXPECT_FALSE(ValueBox().hasFocus());
    EXPECT_EQ(ValueBox().text(), "7");
}

TEST_F(WindowTest, ValueBoxKeyFilter) {
    // Serves two checks: it is the text for the paste case, and it must still be there after the
    // refused Ctrl+X.
    QApplication::clipboard()->setText("-5");
    struct Case {
        const char* before;
        int cursor;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* after;
    };
    // The filter judges keys, not content: a typed minus is dropped, yet pasting -5 works. Pasting
    // is thus a way for a negative number to get into the box.
    for (const Case& c : {
             Case{"1", 1, Qt::Key_7, Qt::NoModifier, "17"},
             Case{"1", 1, Qt::Key_A, Qt::NoModifier, "1"},
             Case{"1", 1, Qt::Key_Minus, Qt::NoModifier, "1"},
             Case{"1", 1, Qt::Key_Space, Qt::NoModifier, "1"},
             Case{"12", 2, Qt::Key_Backspace, Qt::NoModifier, "1"},
             Case{"12", 0, Qt::Key_Delete, Qt::NoModifier, "2"},
             Case{"", 0, Qt::Key_V, Qt::ControlModifier, "-5"},
             Case{"12", 2, Qt::Key_Z, Qt::ControlModifier, "12"},
         }) {
        ValueBox().setText(c.before);
        // Comes after setText, which moves the cursor to the end. The Delete case needs it at 0 to
        // turn "12" into "2".
        ValueBox().setCursorPosition(c.cursor);
        QTest::keyClick(&ValueBox(), static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(ValueBox().text(), c.after) << "key " << c.key << " on '" << c.before << "'";
    }
    // Ctrl+X is refused: the selection stays in the box and on no clipboard.
    ValueBox().setText("12");
    ValueBox().selectAll();
    QTest::keyClick(&ValueBox(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ValueBox().text(), "12");
    EXPECT_EQ(QApplication::clipboard()->text(), "-5");
}

TEST_F(WindowTest, RegainDataRefreshesValuesOnly) {
    ClickControl(3);
    // A reference into the window's own table, so the changes below alter the records behind the
    // window's back. RegainData must show them without first committing the old contents of the
    // boxes.
    TParaRecord& pad = Form().Table()[3];
    pad.ParaName = "Snare";
    pad.NameEditor = "Snare box";
    pad.Value = 64;
    pad.Channel = 9;
    pad.DataType = 2;
    pad.ControlMode = 1;
    // The global settings are kept in record 1, whichever control is selected. Indices count from
    // 0, so 5 is shown as "6 beat"; 40 is beyond the key channel list and leaves nothing selected.
    Form().Table()[1].Global.Beat = 5;
    Form().Table()[1].Global.KeyChannel = 40;

    Form().RegainData();
    EXPECT_EQ(NameLabel(), "Snare");
    // Unlike a click, which empties the box for a control that has a name, this refresh puts
    // NameEditor into it.
    EXPECT_EQ(NameBox().text(), "Snare box");
    EXPECT_EQ(ValueBox().text(), "64");
    EXPECT_EQ(Box("CmbChannel").currentIndex(), 9);
    EXPECT_EQ(Box("CmbDataType").currentText(), "PITCH BEND");
    EXPECT_EQ(Box("CmbControlMode").currentText(), "Momentary");
    EXPECT_EQ(Box("CmbBeat").currentText(), "6 beat");
    EXPECT_EQ(Box("CmbKeyChannel").currentIndex(), -1);
    ExpectOnlyHighlight(3);
    ExpectTypeAndChannelVisible(false);
    EXPECT_EQ(Box("CmbDataType").count(), 5);
}

TEST_F(WindowTest, SaveCurrentParaCommitsWithoutTouchingNameEditor) {
    ValueBox().setText("55");
    NameBox().setText("Fader");
    Box("CmbChannel").setCurrentIndex(4);
    Box("CmbDataType").setCurrentIndex(2);
    Box("CmbARPMode").setCurrentIndex(3);
    // A box without a selection is committed as -1 rather than skipped or replaced by 0.
    Box("CmbScale").setCurrentIndex(-1);
    Form().SaveCurrentPara();
    const TParaRecord& slider = Form().Table()[17];
    EXPECT_EQ(slider.Value, 55);
    EXPECT_EQ(slider.ParaName, "Fader");
    EXPECT_EQ(slider.NameEditor, "");
    EXPECT_EQ(slider.Channel, 4);
    EXPECT_EQ(slider.DataType, 2);
    EXPECT_EQ(Form().Table()[1].Global.ARPMode, 3);
    EXPECT_EQ(Form().Table()[1].Global.Scale, -1);
    // The global settings went to record 1, and the selected record's own copy keeps its defaults.
    EXPECT_EQ(Form().Table()[17].Global, GlobalSettings{});

    for (const char* kept : {"", "[NAME]"}) {
        NameBox().setText(kept);
        Form().SaveCurrentPara();
        EXPECT_EQ(Form().Table()[17].ParaName, "Fader") << "'" << kept << "'";
    }

    ValueBox().setText("x1");
    const ParaTable before = Form().Table();
    // The exception reaches the caller here, while a click reports the same problem through the
    // error list. The value must be converted before the first field is written, or the table
    // would be left half changed.
    EXPECT_THROW(Form().SaveCurrentPara(), InvalidIntegerError);
    EXPECT_EQ(Form().Table(), before);
}

TEST_F(WindowTest, SelfSaveAlsoCommitsEnableAndMode) {
    W<QCheckBox>("CbEnable").setChecked(false);
    Box("CmbControlMode").setCurrentIndex(1);
    ValueBox().setText("9");
    // The button is hidden, but QTest delivers the click to the widget itself, so it still works.
    // The check box is stored inverted: unchecked gives Disabled = 1.
    QTest::mouseClick(&W<QWidget>("BtselfSave"), Qt::LeftButton);
    const TParaRecord& slider = Form().Table()[17];
    EXPECT_EQ(slider.Disabled, 1);
    EXPECT_EQ(slider.ControlMode, 1);
    EXPECT_EQ(slider.Value, 9);
    W<QCheckBox>("CbEnable").setChecked(true);
    Form().BtselfSaveClick();
    EXPECT_EQ(Form().Table()[17].Disabled, 0);
}

TEST_F(WindowTest, ResetParaShowsTheFactoryRecordOfTheSelection) {
    ClickControl(3);
    // Value and NameEditor are both changed to show which one a reset replaces: the value shown
    // returns from 99 to 32, while "mine" stays in the name box.
    Form().Table()[3].Value = 99;
    Form().Table()[3].NameEditor = "mine";
    Form().ResetPara();
    EXPECT_EQ(NameLabel(), "A|PAD3");
    EXPECT_EQ(ValueBox().text(), "32");
    EXPECT_EQ(NameBox().text(), "mine");
    EXPECT_EQ(Form().CurrentControl(), 3);
    ExpectOnlyHighlight(3);
}

TEST_F(WindowTest, DeviceViewsReachTheBarsTimersAndMonitor) {
    // Each direction has its own bar and timer: ToDevice drives the FW pair and ToEditor the PC
    // pair. Checking the opposite one too catches a mix-up of the two.
    Form().SetSyncProgress(SyncDirection::ToDevice, 100);
    EXPECT_EQ(W<QProgressBar>("ProBarToFW").value(), 100);
    EXPECT_EQ(W<QProgressBar>("ProBarToPC").value(), 0);
    Form().SetSyncTimer(SyncDirection::ToEditor, true);
    EXPECT_TRUE(W<QTimer>("TimerSyncPC").isActive());
    EXPECT_FALSE(W<QTimer>("TimerSyncFW").isActive());
    Form().SetSyncTimer(SyncDirection::ToEditor, false);
    EXPECT_FALSE(W<QTimer>("TimerSyncPC").isActive());

    Form().ShowMonitorTexts({"90", "3C", "64"});
    EXPECT_EQ(W<QLabel>("LbStatus").text(), "90");
    EXPECT_EQ(W<QLabel>("LbData2").text(), "64");
    Box("CmbDataDis").setCurrentIndex(1);
    EXPECT_EQ(Form().MonitorBaseIndex(), 1);
}

}  // namespace
}  // namespace tavrix
