// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "model/ParaTable.h"

namespace tavrix {

// The undo history of the control table: the states the table went through, one per step. A
// step is whatever changed the table between two
// records (a commit, a load, a reset, a device dump, a paste); a record that finds the table
// as it was adds none. Recording after an undo drops the steps that could have been redone.
//
// Keeps kMaxSteps steps; the oldest goes first. Used on the window's thread only.
class TableHistory {
  public:
    static constexpr std::size_t kMaxSteps = 200;

    // Where undo or redo leads: the table to show and the control to select.
    struct Move {
        ParaTable table;
        int32_t control;
    };

    // Adds a step when table differs from the present state; whether it did. The first record
    // is the history's start, no step.
    bool Record(const ParaTable& table);

    bool CanUndo() const { return present_ > 0; }
    bool CanRedo() const { return present_ + 1 < states_.size(); }
    // One step back or forth; nothing at either end. The control is the one the step changed
    // (see ChangedControl), selected stays selected when the step changed it or no control.
    std::optional<Move> Undo(int32_t selected);
    std::optional<Move> Redo(int32_t selected);

  private:
    std::optional<Move> MoveTo(std::size_t target, int32_t selected);

    std::deque<ParaTable> states_;
    std::size_t present_ = 0;
};

// The control whose record differs between before and after, leaving the global settings of
// record 1 aside: selected when it is one of them, else the lowest such index; selected when
// only global settings or nothing differ.
int32_t ChangedControl(const ParaTable& before, const ParaTable& after, int32_t selected);

}  // namespace tavrix
