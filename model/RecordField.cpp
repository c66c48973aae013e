// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "model/RecordField.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "model/ControlLists.h"

namespace tavrix {

// Lets callers reach a record's fields by enum value, name or position. The enum's number is the
// shared index: it selects the name in kFieldNames and, from ARPMode on, the member pointer in
// kGlobalFieldOrder. The enum, both arrays here and kGlobalFieldOrder must therefore stay in step.
// Both NumericField overloads go through NumberOf, and the text functions build on these lookups.
const std::array<RecordField, 15> kRecordFields = {
    RecordField::ParaName,    RecordField::NameEditor, RecordField::DataType,
    RecordField::ControlMode, RecordField::Value,      RecordField::Channel,
    RecordField::Disabled,    RecordField::ARPMode,    RecordField::ARPTime,
    RecordField::ARPOctave,   RecordField::Scale,      RecordField::Velocity,
    RecordField::PadMode,     RecordField::Beat,       RecordField::KeyChannel};

namespace {

constexpr std::array<std::string_view, 15> kFieldNames = {
    "ParaName", "NameEditor", "DataType", "ControlMode", "Value",
    "Channel",  "Disabled",   "ARPMode",  "ARPTime",     "ARPOctave",
    "Scale",    "Velocity",   "PadMode",  "Beat",        "KeyChannel"};

// Everything from this index on counts as global, so a field that is not global must be placed
// before ARPMode in the enum.
constexpr std::size_t kFirstGlobalIndex = static_cast<std::size_t>(RecordField::ARPMode);

std::size_t IndexOf(RecordField field) {
    return static_cast<std::size_t>(field);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so a mere prefix does not match. The casts are
    // needed because std::tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Record is deduced as const or non-const, and the returned reference follows it, so one switch
// serves both reading and writing.
template <typename Record>
auto& NumberOf(Record& record, RecordField field) {
    switch (field) {
        case RecordField::DataType:
            return record.DataType;
        case RecordField::ControlMode:
            return record.ControlMode;
        case RecordField::Value:
            return record.Value;
        case RecordField::Channel:
            return record.Channel;
        case RecordField::Disabled:
            return record.Disabled;
        default:
            assert(IsGlobalField(field));
            // Scale is number 10 and ARPMode 7, so index 3 picks &GlobalSettings::Scale. A name
            // field must not get here, as its subtraction would wrap around.
            return record.Global.*kGlobalFieldOrder[IndexOf(field) - kFirstGlobalIndex];
    }
}

}  // namespace

std::string_view RecordFieldName(RecordField field) {
    return kFieldNames[IndexOf(field)];
}

std::optional<RecordField> RecordFieldNamed(std::string_view name) {
    for (RecordField field : kRecordFields) {
        if (EqualIgnoringCase(RecordFieldName(field), name)) return field;
    }
    return std::nullopt;
}

RecordField GlobalRecordField(std::size_t i) {
    assert(i < kGlobalFieldOrder.size());
    return kRecordFields[kFirstGlobalIndex + i];
}

bool IsNameField(RecordField field) {
    return field == RecordField::ParaName || field == RecordField::NameEditor;
}

bool IsGlobalField(RecordField field) {
    return IndexOf(field) >= kFirstGlobalIndex;
}

// The reference points into the record, so assigning through it changes the record directly, with
// no bound applied, and it lives only as long as the record does.
int32_t& NumericField(TParaRecord& record, RecordField field) {
    assert(!IsNameField(field));
    return NumberOf(record, field);
}

int32_t NumericField(const TParaRecord& record, RecordField field) {
    assert(!IsNameField(field));
    return NumberOf(record, field);
}

std::string FieldText(const TParaRecord& record, RecordField field) {
    switch (field) {
        case RecordField::ParaName:
            return record.ParaName;
        case RecordField::NameEditor:
            return record.NameEditor;
        default:
            return std::to_string(NumericField(record, field));
    }
}

// The control must be 1..21, since it indexes DefaultParaNames after subtracting 1.
std::string FieldLabel(int control, RecordField field) {
    return "control " + std::to_string(control) + " (" +
           std::string(DefaultParaNames[static_cast<std::size_t>(control - 1)]) + ") " +
           std::string(RecordFieldName(field));
}

}  // namespace tavrix
