// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/TableHistory.h"

namespace tavrix {

namespace {

// Keeps whole copies of the table in order, with present_ marking the one in force. Recording
// appends a copy after it, while undo and redo only move the index and return a copy. Each move
// compares the states on its two sides to choose the control to select.
bool ControlFieldsDiffer(const TParaRecord& before, const TParaRecord& after) {
    TParaRecord withoutGlobals = after;
    withoutGlobals.Global = before.Global;
    return !(before == withoutGlobals);
}

}  // namespace

bool TableHistory::Record(const ParaTable& table) {
    if (states_.empty()) {
        states_.push_back(table);
        return false;
    }
    if (states_[present_] == table) return false;
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(present_) + 1, states_.end());
    states_.push_back(table);
    // 200 steps need 201 states, so the push that makes 202 drops the oldest.
    if (states_.size() > kMaxSteps + 1) states_.pop_front();
    present_ = states_.size() - 1;
    return true;
}

std::optional<TableHistory::Move> TableHistory::Undo(int32_t selected) {
    if (!CanUndo()) return std::nullopt;
    return MoveTo(present_ - 1, selected);
}

std::optional<TableHistory::Move> TableHistory::Redo(int32_t selected) {
    if (!CanRedo()) return std::nullopt;
    return MoveTo(present_ + 1, selected);
}

std::optional<TableHistory::Move> TableHistory::MoveTo(std::size_t target, int32_t selected) {
    // Compared before present_ moves; afterwards both sides would be the same state.
    const int32_t control = ChangedControl(states_[present_], states_[target], selected);
    present_ = target;
    return Move{.table = states_[present_], .control = control};
}

int32_t ChangedControl(const ParaTable& before, const ParaTable& after, int32_t selected) {
    std::optional<int32_t> first;
    for (int32_t control = 1; control <= kControlCount; ++control) {
        if (!ControlFieldsDiffer(before[control], after[control])) continue;
        // With 3 and 7 changed and 7 selected, first holds 3, but the scan goes on and returns 7.
        if (control == selected) return selected;
        if (!first) first = control;
    }
    return first.value_or(selected);
}

}  // namespace tavrix
