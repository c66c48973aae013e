// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <vector>

#include "model/ParaTable.h"
#include "model/RecordField.h"

namespace tavrix::cli {

// A field that holds one thing in the first table and another in the second.
struct FieldDifference {
    int control = 0;
    RecordField field = RecordField::Value;
    std::string first;  // FieldText in the first table
    std::string second;
};

// Every field of every record that differs, in table order and record order.
std::vector<FieldDifference> DiffTables(const ParaTable& first, const ParaTable& second);

// `control 17 (Slider) Value: 7 -> 64`; names quoted, as UTF-8, their control characters
// escaped as in JSON.
std::string DifferenceLine(const FieldDifference& difference);

// {"differences": [{"control": 17, "name": "Slider", "field": "Value", "first": 7,
// "second": 64}, ...]}: numbers as numbers, names as UTF-8 strings; name is the control's
// default name.
std::string DifferencesJson(const std::vector<FieldDifference>& differences);

}  // namespace tavrix::cli
