// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/ParaTable.h"

namespace tavrix {

// One field of one control's record, named for people and scripts that compare tables, and
// for the simulator that is told which field to hold.
enum class RecordField {
    ParaName,
    NameEditor,
    DataType,
    ControlMode,
    Value,
    Channel,
    Disabled,
    ARPMode,
    ARPTime,
    ARPOctave,
    Scale,
    Velocity,
    PadMode,
    Beat,
    KeyChannel,
};

// Every field in the order of the record.
extern const std::array<RecordField, 15> kRecordFields;

// The field's name as the record spells it: "Value", "ARPMode".
std::string_view RecordFieldName(RecordField field);

// The field of that name, compared without regard to case.
std::optional<RecordField> RecordFieldNamed(std::string_view name);

// The global field at position i (0..7) of kGlobalFieldOrder.
RecordField GlobalRecordField(std::size_t i);

bool IsNameField(RecordField field);
bool IsGlobalField(RecordField field);

// The number a numeric field holds. Precondition: !IsNameField(field).
int32_t& NumericField(TParaRecord& record, RecordField field);
int32_t NumericField(const TParaRecord& record, RecordField field);

// The field's value as text: a number in decimal, a name as it is stored.
std::string FieldText(const TParaRecord& record, RecordField field);

// "control 17 (Slider) Value": the control by its number and default name, then the field.
std::string FieldLabel(int control, RecordField field);

}  // namespace tavrix
