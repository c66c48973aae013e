// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/EditorDocument.h"

#include <filesystem>
#include <system_error>

#include "document/ParameterRules.h"
#include "model/ControlBounds.h"
#include "model/ControlLists.h"
#include "model/ResetPara.h"
#include "model/UserTexts.h"
#include "presets/PresetFile.h"
#include "presets/PresetPaths.h"
#include "presets/Settings.h"
#include "presets/Utf8Path.h"

namespace tavrix {

namespace {

// With an error_code, a failed status query gives false instead of an exception; a folder gives
// false too.
bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(Utf8Path(path), error);
}

}  // namespace

EditorDocument::EditorDocument(std::string programFolder, FileSystemCalls& calls)
    : programFolder_(std::move(programFolder)), calls_(calls) {}

// The guard to pass before currentControl_ is used as an index into the table.
bool EditorDocument::HasSelection() const {
    return currentControl_ >= 1 && currentControl_ <= kControlCount;
}

void EditorDocument::LoadSettings() {
    // The qualifier reaches the free function; the bare name would find this member.
    paraFilePath_ = tavrix::LoadSettings(programFolder_);
}

bool EditorDocument::LoadPresetAtStart() {
    // Selected before the file is looked for, so the slider is the current control even when this
    // returns false.
    currentControl_ = kSliderControl;
    if (!IsExistingFile(paraFilePath_)) return false;
    LoadParaFromFile(paraFilePath_, table_, calls_);
    // Reached only when the load did not throw; from here on IsModified compares with what was
    // read.
    fileHolds_ = table_;
    return true;
}

void EditorDocument::CreateDefaultPresetFile() {
    // The two parts are joined as they stand, so any separator must already be in one of them.
    paraFilePath_ = programFolder_ + std::string(kDefaultPresetFileName);
    SaveParaToFile();
}

ParameterAreaView EditorDocument::InitialState() const {
    const TParaRecord& slider = table_[kSliderControl];
    ParameterAreaView view;
    view.value = slider.Value;
    view.channel = slider.Channel;
    view.enabled = slider.Disabled == 0;
    view.paraName = slider.ParaName;
    view.nameText = slider.NameEditor;
    view.dataType = slider.DataType;
    // The record's ControlMode is not shown at the start; Refresh is what puts it into a view.
    view.controlMode = -1;
    view.controlModeEnabled = false;
    view.globals = GlobalSettingsOf(table_);
    return view;
}

ParameterAreaView EditorDocument::SelectControl(int tag, const ParameterArea& area) {
    // Must come first, while currentControl_ still names the control the boxes belong to. A
    // refused value throws here and leaves the old selection in place.
    CommitParameterArea(area, Commit::OnClick);
    currentControl_ = tag;
    TParaRecord& record = table_[tag];
    // Written back to the table, so merely selecting a control can change its type and make
    // IsModified true.
    record.DataType = DataTypeOnSelection(tag, record.DataType);
    return ShowRecord(tag);
}

// What a click shows of the record: the name box offers "[NAME]" for a control without a name
// and is empty otherwise, whatever NameEditor holds.
ParameterAreaView EditorDocument::ShowRecord(int control) const {
    const TParaRecord& record = table_[control];
    ParameterAreaView view;
    view.typeList = TypeListFor(control);
    view.dataType = record.DataType;
    // Pads are numbered below the slider and show neither type nor channel.
    view.typeAndChannelVisible = control >= kSliderControl;
    view.value = record.Value;
    view.channel = record.Channel;
    view.nameText = record.ParaName.empty() ? std::string(kNoName) : std::string();
    view.paraName = record.ParaName;
    return view;
}

ParameterAreaView EditorDocument::Refresh() const {
    ParameterAreaView view;
    view.globals = GlobalSettingsOf(table_);
    // Without a selection the view carries the global settings alone.
    if (!HasSelection()) return view;
    const TParaRecord& record = table_[currentControl_];
    view.paraName = record.ParaName;
    view.nameText = record.NameEditor;
    view.dataType = record.DataType;
    view.controlMode = record.ControlMode;
    view.channel = record.Channel;
    view.value = record.Value;
    return view;
}

void EditorDocument::ResetPara() {
    // The path, fileHolds_ and the selection stay, so a reset that differs from the file counts as
    // an unsaved change.
    ResetParaTable(table_);
}

void EditorDocument::SaveCurrentPara(const ParameterArea& area, const GlobalSettings& globalBoxes) {
    CommitParameterArea(area, Commit::OnSave);
    // Stored even when no control is selected, but not when the commit above throws on a refused
    // value.
    GlobalSettingsOf(table_) = globalBoxes;
}

void EditorDocument::BtselfSave(const ParameterArea& area, const GlobalSettings& globalBoxes) {
    CommitParameterArea(area, Commit::OnSelfSave);
    GlobalSettingsOf(table_) = globalBoxes;
}

// The three commits share one field set; a click adds NameEditor, the hidden Save button the
// two fields of the hidden boxes. The value box is read first: a refused value stores nothing.
void EditorDocument::CommitParameterArea(const ParameterArea& area, Commit kind) {
    if (!HasSelection()) return;
    CommitInto(table_, currentControl_, area, kind);
}

// Works on whichever table it is given, so CommitWouldChange can apply the same rules to a copy.
void EditorDocument::CommitInto(ParaTable& table, int32_t control, const ParameterArea& area,
                                Commit kind) {
    const int32_t value = ReadValueBox(area.valueText);
    TParaRecord& record = table[control];
    record.Value = value;
    record.Channel = area.channel;
    record.DataType = area.dataType;
    const std::string name = NameBoxToStored(area.nameText);
    // ShowRecord leaves the name box empty for a control that has a name, so an empty box must not
    // erase ParaName. The placeholder is not taken as a name either.
    if (!name.empty() && name != kNoName) record.ParaName = name;
    if (kind == Commit::OnClick) record.NameEditor = name.empty() ? std::string(kNoName) : name;
    if (kind == Commit::OnSelfSave) {
        record.Disabled = area.enabled ? 0 : 1;
        record.ControlMode = area.controlMode;
    }
}

void EditorDocument::SaveParaToFile() const {
    tavrix::SaveParaToFile(paraFilePath_, table_);
    // Skipped when the write throws, so changes that did not reach the file still count as
    // modified.
    fileHolds_ = table_;
}

// Unlike the first versions, which named the file before reading it and left the records read
// before a failure in the table: the next SAVE, NEW or SYNC TO FW then wrote that mix over the
// file that could not be read.
void EditorDocument::OpenPresetFile(const std::string& path) {
    // Starts from the present table, so whatever the loader does not set keeps its current value.
    ParaTable loaded = table_;
    LoadParaFromFile(path, loaded, calls_);
    // An exception from the loader never gets here: table, path and fileHolds_ move on together or
    // stay as they were.
    table_ = loaded;
    paraFilePath_ = path;
    fileHolds_ = table_;
}

// Leaves paraFilePath_ and fileHolds_ alone: later saves still go to the document's own file, and
// unsaved changes stay unsaved.
void EditorDocument::ExportTo(const std::string& chosen) const {
    tavrix::SaveParaToFile(WithPresetExtension(chosen), table_);
}

bool EditorDocument::IsModified() const {
    // With no file loaded or written yet there is nothing to compare with, and the answer is true.
    return !fileHolds_ || !(*fileHolds_ == table_);
}

bool EditorDocument::CommitWouldChange(const ParameterArea& area,
                                       const GlobalSettings& globalBoxes) const {
    ParaTable committed = table_;
    try {
        // OnSave leaves NameEditor, Disabled and ControlMode out, so differences in those boxes do
        // not count.
        if (HasSelection()) CommitInto(committed, currentControl_, area, Commit::OnSave);
    } catch (const InvalidIntegerError&) {
        // A value the box reader refuses cannot equal the stored one, so it counts as a change
        // rather than an error.
        return true;
    }
    GlobalSettingsOf(committed) = globalBoxes;
    return !(committed == table_);
}

// ---- Undo and redo ----

bool EditorDocument::RecordStep() {
    // Recording takes the table alone. The selection is handed over on Undo and Redo, and the move
    // they return names the control to select.
    return history_.Record(table_);
}

std::optional<ParameterAreaView> EditorDocument::Undo() {
    return Select(history_.Undo(currentControl_));
}

std::optional<ParameterAreaView> EditorDocument::Redo() {
    return Select(history_.Redo(currentControl_));
}

std::optional<ParameterAreaView> EditorDocument::Select(std::optional<TableHistory::Move> move) {
    if (!move) return std::nullopt;
    // Table and control are both replaced before ShowSelected reads them. fileHolds_ stays, so
    // undoing back to the saved table makes IsModified false again.
    table_ = move->table;
    currentControl_ = move->control;
    return ShowSelected();
}

// RegainData's refresh, with the type list and the boxes of the selected control, which the
// refresh alone leaves as the control selected before had them.
ParameterAreaView EditorDocument::ShowSelected() const {
    ParameterAreaView view = Refresh();
    if (!HasSelection()) return view;
    view.typeList = TypeListFor(currentControl_);
    view.typeAndChannelVisible = currentControl_ >= kSliderControl;
    return view;
}

// ---- Copy and paste ----

void EditorDocument::CopySelected() {
    // Copies from the table, not from the boxes, so edits not yet committed are not taken.
    if (HasSelection()) clipboard_.Copy(table_, currentControl_);
}

bool EditorDocument::CanPasteOnSelected() const {
    return HasSelection() && clipboard_.CanPasteOnto(currentControl_);
}

std::optional<ParameterAreaView> EditorDocument::PasteOnSelected() {
    // No value returned means the table is unchanged and the window needs no refresh.
    if (!HasSelection() || !clipboard_.PasteOnto(table_, currentControl_)) return std::nullopt;
    return ShowSelected();
}

std::optional<ParameterAreaView> EditorDocument::PasteOnSelectedBank() {
    if (!HasSelection() || !clipboard_.PasteOntoBank(table_, currentControl_)) {
        return std::nullopt;
    }
    // The other pads of the bank change in the table only; the view describes the selected one.
    return ShowSelected();
}

std::optional<std::string> EditorDocument::UnnamedFileExportReplaces(
    const std::string& chosen) const {
    // The same extension rule as in ExportTo, so this is the file the export would write.
    std::string target = WithPresetExtension(chosen);
    struct stat status {};
    // An unchanged name is not reported, nor is a target that stat fails on, be it absent or out
    // of reach. What is left is an existing file whose name differs from the chosen one.
    if (target == chosen || calls_.stat(target.c_str(), &status) != 0) return std::nullopt;
    return target;
}

}  // namespace tavrix
