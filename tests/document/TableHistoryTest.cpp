// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/TableHistory.h"

#include <gtest/gtest.h>

#include "model/ResetPara.h"

namespace tavrix {
namespace {

// Exercises the undo history of whole parameter tables. The tests record full tables, built here
// from the factory values with one control changed, then step through them with Undo and Redo.
// Each move returned carries the table to restore and the control to select, and an empty result
// means there is no further step that way. The first recorded table is only the starting point, so
// undoing needs at least two different records.
ParaTable WithValue(int control, int32_t value) {
    ParaTable table;
    ResetParaTable(table);
    table[control].Value = value;
    return table;
}

TEST(TableHistoryTest, UndoAndRedoWalkTheRecordedStatesAndSkipRecordsWithoutChange) {
    TableHistory history;
    EXPECT_FALSE(history.Record(WithValue(3, 32)));  // the start, no step
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.Record(WithValue(3, 40)));
    EXPECT_FALSE(history.Record(WithValue(3, 40)));
    EXPECT_TRUE(history.Record(WithValue(3, 50)));

    auto back = history.Undo(3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->table, WithValue(3, 40));
    back = history.Undo(3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->table, WithValue(3, 32));
    EXPECT_FALSE(history.Undo(3));
    EXPECT_TRUE(history.CanRedo());

    auto forth = history.Redo(3);
    ASSERT_TRUE(forth);
    EXPECT_EQ(forth->table, WithValue(3, 40));
    // A new step after an undo drops what could have been redone.
    EXPECT_TRUE(history.Record(WithValue(3, 60)));
    EXPECT_FALSE(history.CanRedo());
    // The states are now 32, 40, 60: the 50 is gone, and undoing 60 leads back to 40.
    EXPECT_EQ(history.Undo(3)->table, WithValue(3, 40));
}

TEST(TableHistoryTest, KeepsTheNewestStepsBeyondItsLimit) {
    TableHistory history;
    history.Record(WithValue(1, 0));
    // Fifty steps too many: the start value 0 and the values 1 to 49 fall out, so undoing every
    // kept step ends at value 50.
    const int steps = static_cast<int>(TableHistory::kMaxSteps) + 50;
    for (int step = 1; step <= steps; ++step) history.Record(WithValue(1, step));
    int undone = 0;
    std::optional<TableHistory::Move> last;
    while (auto move = history.Undo(1)) {
        last = move;
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(TableHistory::kMaxSteps));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->table[1].Value, steps - static_cast<int>(TableHistory::kMaxSteps));
}

TEST(TableHistoryTest, AMoveSelectsTheControlItsStepChanged) {
    struct Case {
        const char* what;
        std::vector<int> changed;  // controls whose Value the step changes
        bool globals;              // whether the step changes the global settings too
        int32_t selected;
        int32_t expected;
    };
    // A selected control that changed stays selected; otherwise the lowest-numbered changed one is
    // chosen, so {12, 4} gives 4 whatever the listing order. With no control changed, the
    // selection stays as it was.
    const Case cases[] = {
        {"one other control", {5}, false, 17, 5},
        {"the selected control among several", {2, 9, 17}, false, 9, 9},
        {"several, none selected", {12, 4}, false, 17, 4},
        {"only the global settings", {}, true, 18, 18},
        {"globals and a knob", {20}, true, 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParaTable before;
        ResetParaTable(before);
        ParaTable after = before;
        for (const int control : c.changed) after[control].Value += 1;
        if (c.globals) GlobalSettingsOf(after).Scale = 3;
        EXPECT_EQ(ChangedControl(before, after, c.selected), c.expected);

        TableHistory history;
        history.Record(before);
        history.Record(after);
        // Undo goes from after to before and Redo the other way, yet both must name the same
        // control.
        EXPECT_EQ(history.Undo(c.selected)->control, c.expected);
        EXPECT_EQ(history.Redo(c.selected)->control, c.expected);
    }
}

}  // namespace
}  // namespace tavrix
