// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/ControlClipboard.h"

#include <gtest/gtest.h>

#include "model/ResetPara.h"

namespace tavrix {
namespace {

class ControlClipboardTest : public ::testing::Test {
  protected:
    // Gives pad 3 and knob 19 settings that can be told from those of the paste targets, so that a
    // field left out of a paste shows.
    void SetUp() override {
        ResetParaTable(table_);
        TParaRecord& pad = table_[3];
        pad.ParaName = "Kick";
        pad.NameEditor = "Kick";
        pad.Value = 36;
        pad.Channel = 9;
        pad.DataType = 1;
        pad.ControlMode = 1;
        pad.Disabled = 1;
        TParaRecord& knob = table_[19];
        knob.Value = 74;
        knob.Channel = 2;
        knob.DataType = 5;  // "CC(Absolute)", beyond the slider's list
    }

    ParaTable table_;
    ControlClipboard clipboard_;
};

TEST_F(ControlClipboardTest, PasteGivesWhatTheControlSendsButNotItsNamesOrTheGlobals) {
    // The table's settings and those in record 3 get different values, 2 and 3, so a paste that
    // carried the source's Global along would show.
    GlobalSettingsOf(table_).ARPMode = 2;
    table_[3].Global.ARPMode = 3;
    clipboard_.Copy(table_, 3);
    ParaTable pasted = table_;
    ASSERT_TRUE(clipboard_.PasteOnto(pasted, 1));

    // Starts from the target's own record, so whatever isn't set below must survive the paste.
    TParaRecord expected = table_[1];
    expected.Value = 36;
    expected.Channel = 9;
    expected.DataType = 1;
    expected.ControlMode = 1;
    expected.Disabled = 1;
    EXPECT_EQ(pasted[1], expected);
    EXPECT_EQ(pasted[1].ParaName, "A|PAD1");
    EXPECT_EQ(GlobalSettingsOf(pasted).ARPMode, 2);
}

TEST_F(ControlClipboardTest, PastesOnlyAmongControlsOfOneKind) {
    struct Case {
        int from;
        int onto;
        bool takes;
    };
    // Controls 1 to 16 are pads and paste only among themselves; the slider, 17, and the knobs, 18
    // to 21, take each other's settings.
    const Case cases[] = {{3, 16, true},  {3, 17, false}, {3, 18, false}, {17, 21, true},
                          {19, 17, true}, {19, 5, false}, {21, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.onto));
        clipboard_.Copy(table_, c.from);
        EXPECT_EQ(clipboard_.CanPasteOnto(c.onto), c.takes);
        ParaTable pasted = table_;
        EXPECT_EQ(clipboard_.PasteOnto(pasted, c.onto), c.takes);
        // A refused paste must leave the whole table as it was, not just the target.
        EXPECT_EQ(pasted == table_, !c.takes || c.from == c.onto);
    }
}

TEST_F(ControlClipboardTest, NothingCopiedPastesNothing) {
    ParaTable pasted = table_;
    EXPECT_FALSE(clipboard_.HasSettings());
    EXPECT_FALSE(clipboard_.PasteOnto(pasted, 3));
    EXPECT_FALSE(clipboard_.PasteOntoBank(pasted, 3));
    EXPECT_EQ(pasted, table_);
}

TEST_F(ControlClipboardTest, AKnobsTypePastedOnTheSliderIsBoundedIntoItsList) {
    clipboard_.Copy(table_, 19);
    ASSERT_TRUE(clipboard_.PasteOnto(table_, 17));
    EXPECT_EQ(table_[17].DataType, 4);
    // The bound applies to the target and not to the clipboard: after the slider took 4, knob 20
    // still gets the copied 5.
    ASSERT_TRUE(clipboard_.PasteOnto(table_, 20));
    EXPECT_EQ(table_[20].DataType, 5);
}

TEST_F(ControlClipboardTest, PasteOntoBankFillsTheEightPadsOfThatBankOnly) {
    clipboard_.Copy(table_, 3);
    ParaTable pasted = table_;
    // Control 12 lies in the second bank, so the paste must fill controls 9 to 16, whichever pad
    // of the bank is given.
    ASSERT_TRUE(clipboard_.PasteOntoBank(pasted, 12));
    for (int control = 1; control <= kControlCount; ++control) {
        SCOPED_TRACE(control);
        const bool bankB = control >= 9 && control <= 16;
        EXPECT_EQ(pasted[control].Value, bankB ? 36 : table_[control].Value);
        EXPECT_EQ(pasted[control].ParaName, table_[control].ParaName);
    }
    EXPECT_EQ(PadsOfBank(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The slider belongs to no bank, so its list of pads is empty.
    EXPECT_TRUE(PadsOfBank(17).empty());

    // Settings copied from a knob are refused for a bank, as they are for a single pad.
    clipboard_.Copy(table_, 18);
    EXPECT_FALSE(clipboard_.PasteOntoBank(pasted, 12));
}

}  // namespace
}  // namespace tavrix
