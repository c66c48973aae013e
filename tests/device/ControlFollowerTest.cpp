// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/ControlFollower.h"

#include <gtest/gtest.h>

#include "model/ResetPara.h"

namespace tavrix {
namespace {

class ControlFollowerTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetParaTable(table_); }
    ParaTable table_;
};

TEST_F(ControlFollowerTest, NamesTheControlThatSendsTheMessageInTheFactoryTable) {
    struct Case {
        MidiShortMessage message;
        std::optional<int32_t> control;
    };
    const Case cases[] = {
        {{0x90, 30, 100}, 1},             // pad A1's note on
        {{0x80, 32, 0}, 3},               // pad A3's note off
        {{0x90, 45, 0}, 16},              // pad B8's note on with velocity 0
        {{0xB0, 7, 90}, 17},              // the slider's controller
        {{0xB0, 13, 64}, 19},             // knob 2
        {{0x91, 30, 100}, std::nullopt},  // pad A1's note on another channel
        {{0xB0, 30, 1}, std::nullopt},    // a controller with a pad's number
        {{0x90, 7, 100}, std::nullopt},   // a note with the slider's number
        {{0xA0, 30, 1}, std::nullopt},    // polyphonic pressure
        {{0xC0, 30, 0}, std::nullopt},    // program change
        {{0xF8, 0, 0}, std::nullopt},     // clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message.Status) + " " + std::to_string(c.message.Data1));
        EXPECT_EQ(ControlSending(table_, c.message), c.control);
    }
}

TEST_F(ControlFollowerTest, FollowsWhatTheTableHoldsNow) {
    table_[5].Value = 60;
    table_[5].Channel = 9;
    table_[20].Value = 74;
    table_[20].Channel = 3;
    EXPECT_EQ(ControlSending(table_, {0x99, 60, 1}), 5);
    EXPECT_EQ(ControlSending(table_, {0x90, 34, 1}), std::nullopt);
    EXPECT_EQ(ControlSending(table_, {0xB3, 74, 1}), 20);
    // A knob set to send a note or a program change sends no controller.
    table_[20].DataType = 0;
    EXPECT_EQ(ControlSending(table_, {0xB3, 74, 1}), std::nullopt);
}

TEST_F(ControlFollowerTest, OfTwoControlsSendingOneMessageTheLowestIndexWins) {
    table_[12].Value = 30;  // pad B4 now sends pad A1's note
    EXPECT_EQ(ControlSending(table_, {0x90, 30, 1}), 1);
    table_[21].Value = 7;  // knob 4 now sends the slider's controller
    EXPECT_EQ(ControlSending(table_, {0xB0, 7, 1}), 17);
}

}  // namespace
}  // namespace tavrix
