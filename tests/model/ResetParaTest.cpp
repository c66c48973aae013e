// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "model/ResetPara.h"

#include <gtest/gtest.h>

#include "model/ControlBounds.h"
#include "model/ControlLists.h"

namespace tavrix {
namespace {

// Pins the factory values that ResetParaTable writes, the fields it leaves alone, and the lists
// those values point into. The table is indexed by control number from 1, with pads first, the
// slider at 17 and the knobs at 18 to 21. A reset of a default table shows what is written; a
// reset of a table filled beforehand shows what is kept. DataType is an index into the control's
// own type list, so its meaning depends on the control.
TEST(ResetParaTable, FreshTableGetsFactoryValues) {
    ParaTable table;
    ResetParaTable(table);

    const TParaRecord& pad5 = table[5];
    EXPECT_EQ(pad5.ParaName, "A|PAD5");
    EXPECT_EQ(pad5.DataType, 0);
    EXPECT_EQ(pad5.Value, 34);
    EXPECT_EQ(pad5.Channel, 0);
    EXPECT_EQ(pad5.NameEditor, "");
    EXPECT_EQ(pad5.ControlMode, 0);
    EXPECT_EQ(pad5.Disabled, 0);

    // The pad values checked here all equal the control number plus 29: 30 at 1, 34 at 5, 38 at 9
    // and 45 at 16.
    EXPECT_EQ(table[1].Value, 30);
    EXPECT_EQ(table[9].ParaName, "B|PAD1");
    EXPECT_EQ(table[9].Value, 38);
    EXPECT_EQ(table[16].Value, 45);
    EXPECT_EQ(table[17].ParaName, "Slider");
    EXPECT_EQ(table[17].DataType, 4);
    EXPECT_EQ(table[17].Value, 7);
    for (int knob = 18; knob <= 21; ++knob) {
        EXPECT_EQ(table[knob].ParaName, "Knob" + std::to_string(knob - 17));
        EXPECT_EQ(table[knob].DataType, 4);
        // Knob 18 is "Knob1" with value 12, and knob 21 is "Knob4" with value 15.
        EXPECT_EQ(table[knob].Value, 12 + knob - 18);
        EXPECT_EQ(TypeListFor(knob)[static_cast<std::size_t>(table[knob].DataType)],
                  "CC(Relative)");
    }
    // The same DataType 4 that reads "CC(Relative)" for a knob is plain "CC" for the slider.
    EXPECT_EQ(TypeListFor(17)[static_cast<std::size_t>(table[17].DataType)], "CC");

    const GlobalSettings expected{0, 2, 1, 0, 1, 0, 3, 0};
    EXPECT_EQ(GlobalSettingsOf(table), expected);
}

TEST(ResetParaTable, KeepsFieldsTheFactoryTableDoesNotCarry) {
    ParaTable table;
    for (int control = 1; control <= kControlCount; ++control) {
        // Values unlike the factory's, so that a field the reset writes can be told from one it
        // skips.
        table[control].NameEditor = "edited";
        table[control].ControlMode = 1;
        table[control].Disabled = 1;
        table[control].Channel = 9;
        table[control].Global.Scale = 5;
    }
    ResetParaTable(table);

    for (int control = 1; control <= kControlCount; ++control) {
        SCOPED_TRACE(control);
        EXPECT_EQ(table[control].NameEditor, "edited");
        EXPECT_EQ(table[control].ControlMode, 1);
        EXPECT_EQ(table[control].Disabled, 1);
        EXPECT_EQ(table[control].Channel, 0);
        // Of the global settings only those of control 1 are written; the other records keep their
        // 5.
        EXPECT_EQ(table[control].Global.Scale, control == 1 ? 0 : 5);
    }
}

TEST(ControlLists, TypeListsAndBounds) {
    EXPECT_EQ(TypeListFor(1).size(), 5u);
    EXPECT_EQ(TypeListFor(17).size(), 5u);
    EXPECT_EQ(TypeListFor(18).size(), 6u);
    // The bound is the last valid index, one less than the list's size: five types give 4, and the
    // knobs' six give 5.
    EXPECT_EQ(MaxDataTypeFor(16), 4);
    EXPECT_EQ(MaxDataTypeFor(21), 5);
    EXPECT_EQ(kGlobalSettingLists[7].items.size(), 16u);
    EXPECT_EQ(kGlobalSettingLists[6].items[3], "4 beat");
}

}  // namespace
}  // namespace tavrix
