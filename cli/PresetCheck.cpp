// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/PresetCheck.h"

#include "model/ControlBounds.h"
#include "model/ControlLists.h"
#include "model/RecordField.h"
#include "presets/PresetFile.h"
#include "presets/PresetRecord.h"

namespace tavrix::cli {
namespace {

// Turns a preset file's bytes into finding lines, in file order. CheckPresetContent tests the size
// first, then walks the whole records, comparing the raw name lengths and the decoded values with
// what BoundedOnLoad makes of them. The helpers append to one shared Findings object and return
// nothing, so one bad field does not stop the checks after it. The text before the colon matters
// to callers: IsFileFinding and the edit code recognise findings by it.
std::string Range(int32_t low, int32_t high) {
    return std::to_string(low) + ".." + std::to_string(high);
}

// Findings::File writes this prefix and IsFileFinding looks for it, so both must use the same
// constant.
constexpr std::string_view kFilePrefix = "file: ";

class Findings {
  public:
    void File(const std::string& text) { lines_.push_back(std::string(kFilePrefix) + text); }
    void Field(int control, RecordField field, const std::string& text) {
        lines_.push_back(FieldLabel(control, field) + ": " + text);
    }
    // Callable only on an expiring object, because it moves the lines out and leaves the collector
    // spent.
    std::vector<std::string> Lines() && { return std::move(lines_); }

  private:
    std::vector<std::string> lines_;
};

void CheckFileSize(std::size_t size, Findings& findings) {
    // Integer division drops a partial record, and the remainder is reported on its own. With 21
    // records expected, a file of 20 records and 5 more bytes gives two findings: controls 21..21
    // keep their old content, and the last 5 bytes are ignored.
    const std::size_t records = size / kPresetRecordSize;
    const std::size_t rest = size % kPresetRecordSize;
    if (records < kPresetRecordCount) {
        findings.File(std::to_string(records) + " whole records of " +
                      std::to_string(kPresetRecordCount) + "; controls " +
                      std::to_string(records + 1) + ".." + std::to_string(kPresetRecordCount) +
                      " keep what the editor held (zero on a fresh start)");
    } else if (records > kPresetRecordCount) {
        findings.File(std::to_string(records) + " records; records " +
                      std::to_string(kPresetRecordCount + 1) + ".." + std::to_string(records) +
                      " are ignored");
    }
    if (rest != 0) {
        findings.File("the last " + std::to_string(rest) +
                      " bytes are not a whole record and are ignored");
    }
}

// Takes the lengths as stored in the raw record, since the cut has to be reported with the
// original number. A length of exactly kMaxNameLength gives no finding.
void CheckNameLengths(int control, const StoredNameLengths& lengths, Findings& findings) {
    const auto check = [&](RecordField field, std::size_t length) {
        if (length <= kMaxNameLength) return;
        findings.Field(control, field,
                       "stored length " + std::to_string(length) + " is cut to " +
                           std::to_string(kMaxNameLength) + " bytes");
    };
    check(RecordField::ParaName, lengths.ParaName);
    check(RecordField::NameEditor, lengths.NameEditor);
}

// A field the reader bounds from above: says what it loads as, then what is still outside
// the field's domain after that.
void CheckBounded(int control, RecordField field, int32_t stored, int32_t loaded, int32_t high,
                  const std::string& outsideBelow, Findings& findings) {
    if (loaded != stored) {
        findings.Field(control, field,
                       std::to_string(stored) + " loads as " + std::to_string(loaded));
    }
    // The two tests are independent. A negative value that loads unchanged gives only this
    // finding, while one above the bound gives only the finding before it, provided it loads as
    // zero or more.
    if (loaded < 0) {
        findings.Field(control, field,
                       std::to_string(loaded) + " is outside " + Range(0, high) + outsideBelow);
    }
}

// Reports up to two steps: what loading makes of the type, then what selecting the control makes
// of the loaded result. The second step starts from loaded, not stored, as the editor would.
void CheckDataType(int control, int32_t stored, int32_t loaded, Findings& findings) {
    const int32_t maxType = MaxDataTypeFor(control);
    if (loaded != stored) {
        findings.Field(control, RecordField::DataType,
                       std::to_string(stored) + " loads as " + std::to_string(loaded));
    }
    const int32_t selected = DataTypeOnSelection(control, loaded);
    if (selected != loaded) {
        // A type that selection changes is reported with its replacement. The negative case below
        // is reached only when selection leaves the value alone, so the two are never reported
        // together.
        findings.Field(control, RecordField::DataType,
                       std::to_string(loaded) + " is outside the control's types " +
                           Range(0, maxType) + "; selecting the control makes it " +
                           std::to_string(selected));
    } else if (loaded < 0) {
        findings.Field(control, RecordField::DataType,
                       std::to_string(loaded) + " is outside the control's types " +
                           Range(0, maxType) + "; the type box shows no selection");
    }
}

void CheckFlag(int control, RecordField field, int32_t value, Findings& findings) {
    if (value == 0 || value == 1) return;
    findings.Field(control, field, std::to_string(value) + " is neither 0 nor 1");
}

// Needs the record as decoded, before bounding: the loaded copy is made here, and the difference
// between the two is what the bounded checks report. The flags are tested on the loaded copy
// alone.
void CheckRecord(int control, const TParaRecord& stored, Findings& findings) {
    const TParaRecord loaded = BoundedOnLoad(stored);
    CheckBounded(control, RecordField::Value, stored.Value, loaded.Value, kMaxValue, "", findings);
    CheckBounded(control, RecordField::Channel, stored.Channel, loaded.Channel, kMaxChannel,
                 "; the channel box shows no selection", findings);
    CheckDataType(control, stored.DataType, loaded.DataType, findings);
    CheckFlag(control, RecordField::ControlMode, loaded.ControlMode, findings);
    CheckFlag(control, RecordField::Disabled, loaded.Disabled, findings);
}

// Only record 1's global settings reach the window and the device.
void CheckGlobalSettings(const GlobalSettings& global, Findings& findings) {
    // The index ties a list to its record field through GlobalRecordField(i), and list.field is a
    // member pointer that picks the matching value out of global.
    for (std::size_t i = 0; i < kGlobalSettingLists.size(); ++i) {
        const GlobalSettingList& list = kGlobalSettingLists[i];
        const int32_t value = global.*list.field;
        if (ItemAt(list.items, value)) continue;
        findings.Field(1, GlobalRecordField(i),
                       std::to_string(value) + " is outside " +
                           Range(0, static_cast<int32_t>(list.items.size()) - 1) + "; the " +
                           std::string(list.caption) + " box shows no selection");
    }
}

}  // namespace

std::vector<std::string> CheckPresetContent(std::span<const uint8_t> content) {
    Findings findings;
    CheckFileSize(content.size(), findings);
    // Rounding down and capping keep each subspan below inside the content, so short and empty
    // files are handled. Records beyond the count get no field findings.
    const std::size_t records = std::min(content.size() / kPresetRecordSize, kPresetRecordCount);
    for (std::size_t k = 0; k < records; ++k) {
        // Records count from 0 in the file, controls from 1.
        const int control = static_cast<int>(k) + 1;
        const auto bytes = content.subspan(k * kPresetRecordSize).first<kPresetRecordSize>();
        CheckNameLengths(control, NameLengthsOf(bytes), findings);
        const TParaRecord stored = DecodePresetRecord(bytes);
        CheckRecord(control, stored, findings);
        if (control == 1) CheckGlobalSettings(stored.Global, findings);
    }
    return std::move(findings).Lines();
}

bool IsFileFinding(std::string_view finding) {
    return finding.starts_with(kFilePrefix);
}

}  // namespace tavrix::cli
