// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/TableDiff.h"

#include "cli/JsonText.h"
#include "model/AnsiText.h"

namespace tavrix::cli {
namespace {

// Compares two preset tables through the text of each field and renders a difference as one line.
// Names stay in their ANSI form while compared and become quoted UTF-8 only here, when the line is
// written.
std::string Shown(RecordField field, const std::string& text) {
    return IsNameField(field) ? JsonString(AnsiToUtf8(text)) : text;
}

}  // namespace

std::vector<FieldDifference> DiffTables(const ParaTable& first, const ParaTable& second) {
    std::vector<FieldDifference> differences;
    for (int control = 1; control <= kControlCount; ++control) {
        for (RecordField field : kRecordFields) {
            std::string a = FieldText(first[control], field);
            std::string b = FieldText(second[control], field);
            // The texts decide, not the raw records, so equal tables give an empty list. The
            // comparison must come before the moves, which give up both strings.
            if (a != b) differences.push_back({control, field, std::move(a), std::move(b)});
        }
    }
    return differences;
}

std::string DifferenceLine(const FieldDifference& difference) {
    return FieldLabel(difference.control, difference.field) + ": " +
           Shown(difference.field, difference.first) + " -> " +
           Shown(difference.field, difference.second);
}

}  // namespace tavrix::cli
