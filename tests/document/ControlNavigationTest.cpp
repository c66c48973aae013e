// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/ControlNavigation.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

TEST(ControlNavigationTest, NamesAndDescribesEachKindOfControl) {
    struct Case {
        int32_t control;
        int32_t dataType;
        int32_t value;
        int32_t channel;
        const char* name;
        const char* description;
    };
    // Channels are stored from 0 and spoken from 1, so a stored 9 reads "channel 10". Pads count
    // from 1 again in bank B, so control 16 is "Pad B8", and knobs count from control 18. For the
    // slider and the knobs the type chooses the wording, and pitch bend and aftertouch leave the
    // value out.
    const Case cases[] = {
        {3, 0, 38, 0, "Pad A3", "note 38 on channel 1"},
        {16, 4, 45, 9, "Pad B8", "note 45 on channel 10"},  // a pad sends its note
        {17, 4, 7, 0, "Slider", "controller 7 on channel 1"},
        {19, 5, 21, 0, "Knob 2", "controller 21 on channel 1"},
        {18, 1, 5, 1, "Knob 1", "program 5 on channel 2"},
        {21, 2, 0, 15, "Knob 4", "pitch bend on channel 16"},
        {20, 3, 0, 0, "Knob 3", "aftertouch on channel 1"},
        {18, 0, 60, 2, "Knob 1", "note 60 on channel 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TParaRecord record;
        record.DataType = c.dataType;
        record.Value = c.value;
        record.Channel = c.channel;
        EXPECT_EQ(ControlAccessibleName(c.control), c.name);
        EXPECT_EQ(ControlAccessibleDescription(c.control, record), c.description);
    }
}

TEST(ControlNavigationTest, ArrowsMoveAsThePicturesLie) {
    struct Case {
        int32_t from;
        ArrowKey key;
        int32_t to;
    };
    // The pads lie in two rows of eight below the row of slider and knobs. Left and Right stop at
    // the end of a row: 8 does not go on to 9. Between the pad rows Up and Down move by 8, as 3 to
    // 11. Up and Down need not undo each other at the top row: Up from pad 1 reaches the slider,
    // but Down from there reaches pad 2.
    const Case cases[] = {
        {3, ArrowKey::Right, 4},   {3, ArrowKey::Left, 2},    {1, ArrowKey::Left, 1},
        {8, ArrowKey::Right, 8},   {16, ArrowKey::Right, 16}, {17, ArrowKey::Right, 18},
        {21, ArrowKey::Right, 21}, {17, ArrowKey::Up, 17},    {12, ArrowKey::Down, 12},
        {3, ArrowKey::Down, 11},   {11, ArrowKey::Up, 3},     {1, ArrowKey::Up, 17},
        {17, ArrowKey::Down, 2},   {19, ArrowKey::Down, 5},   {21, ArrowKey::Down, 8},
        {8, ArrowKey::Up, 21},     {5, ArrowKey::Up, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_EQ(NeighbourControl(c.from, c.key), c.to);
    }
}

}  // namespace
}  // namespace tavrix
