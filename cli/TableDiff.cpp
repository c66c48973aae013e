// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/TableDiff.h"

#include "cli/JsonText.h"
#include "model/AnsiText.h"
#include "model/ControlLists.h"

namespace tavrix::cli {
namespace {

// A name as a JSON string; a numeric field's text is a decimal number, in JSON as in a line.
std::string Shown(RecordField field, const std::string& text) {
    // Names stay in the ANSI form FieldText gives until this point, so DiffTables compares them
    // unconverted and only the output is UTF-8.
    return IsNameField(field) ? JsonString(AnsiToUtf8(text)) : text;
}

// Controls count from 1 and DefaultParaNames from 0, so control 17 takes entry 16. A control below
// 1 would index outside the list; DiffTables starts at 1.
std::string DifferenceJson(const FieldDifference& difference) {
    return "{\"control\": " + std::to_string(difference.control) + ", \"name\": " +
           JsonString(DefaultParaNames[static_cast<std::size_t>(difference.control - 1)]) +
           ", \"field\": " + JsonString(RecordFieldName(difference.field)) +
           ", \"first\": " + Shown(difference.field, difference.first) +
           ", \"second\": " + Shown(difference.field, difference.second) + "}";
}

}  // namespace

// Two fields differ when their FieldText differs, so a difference is one that the output can show.
// Equal tables give an empty vector.
std::vector<FieldDifference> DiffTables(const ParaTable& first, const ParaTable& second) {
    std::vector<FieldDifference> differences;
    for (int control = 1; control <= kControlCount; ++control) {
        for (RecordField field : kRecordFields) {
            std::string a = FieldText(first[control], field);
            std::string b = FieldText(second[control], field);
            // The texts are moved only after the comparison; nothing reads a or b afterwards.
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

// The separator goes before each item, with a comma from the second on, so no trailing comma can
// make the JSON invalid.
std::string DifferencesJson(const std::vector<FieldDifference>& differences) {
    std::string json = "{\"differences\": [";
    for (std::size_t i = 0; i < differences.size(); ++i) {
        json += (i == 0 ? "\n  " : ",\n  ") + DifferenceJson(differences[i]);
    }
    // An empty list closes on its opening line, as {"differences": []}.
    return json + (differences.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace tavrix::cli
