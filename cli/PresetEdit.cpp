// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/PresetEdit.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "cli/PresetCheck.h"
#include "model/AnsiText.h"
#include "model/ControlLists.h"
#include "model/RecordField.h"
#include "presets/PresetRecord.h"

namespace tavrix::cli {
namespace {

// Changes one field of a preset held in memory and returns the whole table, or a one-line refusal.
// EditPresetContent first refuses a content of the wrong size, which StoredTable relies on, and
// decodes the records. GlobalTarget or ControlTarget then resolves the user's words to a control,
// a field and, for numeric fields, a number. After the write, the table is encoded again and
// passed through CheckPresetContent, so an edit obeys the same limits as the check. The caller's
// bytes are not changed.
std::optional<int32_t> Number(std::string_view text) {
    int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be one number that fits int32_t: "12x" stops early, a too large number
    // sets error, and "+5" is refused because from_chars takes no plus sign.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // With both end iterators given, texts of different length compare unequal instead of being
    // read past the end. The casts are needed because tolower is undefined for negative char
    // values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

using ControlOrRefusal = std::variant<int, EditRefusal>;

// By number, else by the name the file gives it, else by its default name.
ControlOrRefusal ControlNamed(const ParaTable& table, const std::string& word) {
    // A word that parses as a number is never tried as a name, so "0" is refused even if a control
    // carries that name.
    if (const auto number = Number(word)) {
        if (*number >= 1 && *number <= kControlCount) return *number;
        return EditRefusal{"there is no control " + word + "; the controls are 1.." +
                           std::to_string(kControlCount)};
    }
    std::vector<int> named;
    for (int control = 1; control <= kControlCount; ++control) {
        // Stored names are compared in UTF-8, the form the user typed, and case counts here,
        // unlike for the default names below.
        if (AnsiToUtf8(table[control].ParaName) == word) named.push_back(control);
    }
    if (named.size() == 1) return named.front();
    // Names in a file need not be unique. Choosing the first match could change the wrong control,
    // so the refusal lists the candidates.
    if (named.size() > 1) {
        std::string numbers;
        for (int control : named)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(control);
        return EditRefusal{Quoted(word) + " names the controls " + numbers +
                           "; give the control's number"};
    }
    // Reached only when no stored name matched, so a name given in the file wins over another
    // control's default name.
    for (int control = 1; control <= kControlCount; ++control) {
        if (SameIgnoringCase(DefaultParaNames[static_cast<std::size_t>(control - 1)], word)) {
            return control;
        }
    }
    return EditRefusal{"no control is named " + Quoted(word) + "; give its number (1.." +
                       std::to_string(kControlCount) + ") or its name as show prints it"};
}

std::string ControlFieldNames() {
    std::string names;
    for (RecordField field : kRecordFields) {
        if (IsGlobalField(field)) continue;
        names += (names.empty() ? "" : ", ") + std::string(RecordFieldName(field));
    }
    return names;
}

using FieldOrRefusal = std::variant<RecordField, EditRefusal>;

FieldOrRefusal ControlField(const std::string& name) {
    const std::optional<RecordField> field = RecordFieldNamed(name);
    if (!field) {
        return EditRefusal{"no field is named " + Quoted(name) + "; a control has " +
                           ControlFieldNames()};
    }
    // A known global field is told apart from an unknown word so that the refusal can show the
    // command form that works.
    if (IsGlobalField(*field)) {
        return EditRefusal{std::string(RecordFieldName(*field)) +
                           " is a global setting: set FILE --global " +
                           std::string(RecordFieldName(*field)) + " VALUE"};
    }
    return *field;
}

std::optional<std::size_t> GlobalIndex(const std::string& name) {
    for (std::size_t i = 0; i < kGlobalSettingLists.size(); ++i) {
        if (SameIgnoringCase(RecordFieldName(GlobalRecordField(i)), name) ||
            SameIgnoringCase(kGlobalSettingLists[i].caption, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string GlobalNames() {
    std::string names;
    for (std::size_t i = 0; i < kGlobalSettingLists.size(); ++i) {
        names += (i == 0 ? "" : ", ") + std::string(RecordFieldName(GlobalRecordField(i)));
    }
    return names;
}

// A number is the stored value as diff prints it; a text the item that show prints.
std::optional<int32_t> GlobalValue(std::size_t index, const std::string& value) {
    // The number is not held against the list here; the check after the write refuses one that has
    // no item. A text becomes its position in the list, so the third item is stored as 2.
    if (const auto number = Number(value)) return number;
    const auto items = kGlobalSettingLists[index].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (SameIgnoringCase(items[i], value)) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

std::optional<EditRefusal> SetName(TParaRecord& record, RecordField field,
                                   const std::string& utf8) {
    const std::string ansi = Utf8ToAnsi(utf8);
    // The conversion back reveals loss: a character without a Windows-1252 code does not survive
    // the round trip, and the texts differ.
    if (AnsiToUtf8(ansi) != utf8) {
        return EditRefusal{Quoted(utf8) +
                           " holds characters that a preset cannot store (Windows-1252)"};
    }
    // Counted after conversion, where a character takes one byte: "é" counts once, though it is
    // two bytes in UTF-8.
    if (ansi.size() > kMaxNameLength) {
        return EditRefusal{"a name holds at most " + std::to_string(kMaxNameLength) +
                           " characters, not " + std::to_string(ansi.size())};
    }
    (field == RecordField::ParaName ? record.ParaName : record.NameEditor) = ansi;
    return std::nullopt;
}

// The finding of check on the edited field, if any.
std::optional<EditRefusal> BoundsRefusal(const ParaTable& table, int control, RecordField field) {
    // The colon ends the label, so a longer label that starts with the same text does not match.
    // It must agree with the form that Findings::Field writes.
    const std::string label = FieldLabel(control, field) + ":";
    // The check works on file bytes, so the edited table is encoded first. Findings on other
    // fields are passed over: a value already out of bounds elsewhere does not block this edit.
    for (const std::string& finding : CheckPresetContent(EncodePresetFile(table))) {
        if (finding.starts_with(label)) return EditRefusal{"refused, as check reports: " + finding};
    }
    return std::nullopt;
}

struct Target {
    int control = 1;
    RecordField field = RecordField::Value;
    // Empty for a name field, which is how EditPresetContent decides between writing a number and
    // calling SetName.
    std::optional<int32_t> number;  // for a numeric field
};

std::variant<Target, EditRefusal> GlobalTarget(const FieldEdit& edit) {
    const std::optional<std::size_t> index = GlobalIndex(edit.field);
    if (!index) {
        return EditRefusal{"no global setting is named " + Quoted(edit.field) + "; they are " +
                           GlobalNames()};
    }
    // Global settings are written to record 1, the one record whose settings the check examines.
    Target target{1, GlobalRecordField(*index), GlobalValue(*index, edit.value)};
    if (!target.number) {
        return EditRefusal{Quoted(edit.value) + " is neither a number nor a text of " +
                           std::string(kGlobalSettingLists[*index].caption)};
    }
    return target;
}

std::variant<Target, EditRefusal> ControlTarget(const ParaTable& table, const FieldEdit& edit) {
    // The control is resolved before the field, so when both words are wrong the refusal is about
    // the control.
    const ControlOrRefusal control = ControlNamed(table, edit.control);
    if (const auto* refusal = std::get_if<EditRefusal>(&control)) return *refusal;
    const FieldOrRefusal field = ControlField(edit.field);
    if (const auto* refusal = std::get_if<EditRefusal>(&field)) return *refusal;
    Target target{std::get<int>(control), std::get<RecordField>(field), std::nullopt};
    if (!IsNameField(target.field)) {
        target.number = Number(edit.value);
        if (!target.number) return EditRefusal{Quoted(edit.value) + " is not a whole number"};
    }
    return target;
}

}  // namespace

// The content must hold at least kPresetRecordCount whole records, since each subspan is taken
// without a size test. No bounds are applied, so values outside them survive an edit of another
// field.
ParaTable StoredTable(std::span<const uint8_t> content) {
    ParaTable table;
    for (std::size_t k = 0; k < kPresetRecordCount; ++k) {
        const auto bytes = content.subspan(k * kPresetRecordSize).first<kPresetRecordSize>();
        table[static_cast<int>(k) + 1] = DecodePresetRecord(bytes);
    }
    return table;
}

std::variant<EditedTable, EditRefusal> EditPresetContent(std::span<const uint8_t> content,
                                                         const FieldEdit& edit) {
    // Only findings on the file's size stop the edit here. Findings on single fields are let
    // through, so a preset with a bad value can still be edited, including to correct that value.
    for (const std::string& finding : CheckPresetContent(content)) {
        if (IsFileFinding(finding)) return EditRefusal{"not a preset file: " + finding};
    }
    EditedTable edited{StoredTable(content), {}};
    const auto target = edit.global ? GlobalTarget(edit) : ControlTarget(edited.table, edit);
    if (const auto* refusal = std::get_if<EditRefusal>(&target)) return *refusal;
    const Target& where = std::get<Target>(target);
    // A reference into edited.table, so the writes below change the table that is returned.
    TParaRecord& record = edited.table[where.control];
    // The old text has to be taken before the write; the new one is filled in afterwards from the
    // record itself, so it shows what was stored rather than what was typed.
    edited.change = {where.control, where.field, FieldText(record, where.field), {}};
    if (where.number) {
        NumericField(record, where.field) = *where.number;
    } else if (const auto refusal = SetName(record, where.field, edit.value)) {
        return *refusal;
    }
    edited.change.second = FieldText(record, where.field);
    // Runs after the write because it judges the finished table. On refusal the local copy is
    // dropped, and the caller gets no half-edited result.
    if (const auto refusal = BoundsRefusal(edited.table, where.control, where.field)) {
        return *refusal;
    }
    return edited;
}

}  // namespace tavrix::cli
