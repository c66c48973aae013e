// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cli/TableDiff.h"
#include "model/ParaTable.h"

namespace tavrix::cli {

// One field to change, as the user wrote it: a control by number ("17") or by name as show
// prints it ("Slider", "Kick"), a field as diff names it ("Value", any case), and the value:
// a number, or a name's text in UTF-8. For a global setting the control is empty, the field
// is the setting's name as diff names it ("ARPMode") or its caption as show prints it ("ARP
// MODE"), and the value a number or the text show prints ("UP").
struct FieldEdit {
    std::string control;
    std::string field;
    std::string value;
    bool global = false;
};

// The table of a preset file's content with one field changed. The content's other fields
// stay as stored, bounds or not: only the field named changes.
struct EditedTable {
    ParaTable table;
    FieldDifference change;  // first: the stored text, second: the new one; equal: no change
};

// Why an edit was refused, in one line.
struct EditRefusal {
    std::string message;
};

// A file that is not a preset (not 21 whole records) is refused, as is a control, field or
// value that is unknown, and a value that check would report (out of the field's bounds, a
// name longer than a record holds or with characters a preset cannot store).
std::variant<EditedTable, EditRefusal> EditPresetContent(std::span<const uint8_t> content,
                                                         const FieldEdit& edit);

// The table of a content of exactly 21 records, every field as stored.
ParaTable StoredTable(std::span<const uint8_t> content);

}  // namespace tavrix::cli
