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

namespace tavrix {

namespace {

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

EditorDocument::EditorDocument(std::string programFolder, FileSystemCalls& calls)
    : programFolder_(std::move(programFolder)), calls_(calls) {}

bool EditorDocument::HasSelection() const {
    return currentControl_ >= 1 && currentControl_ <= kControlCount;
}

void EditorDocument::LoadSettings() {
    paraFilePath_ = tavrix::LoadSettings(programFolder_);
}

bool EditorDocument::LoadPresetAtStart() {
    currentControl_ = kSliderControl;
    if (!IsExistingFile(paraFilePath_)) return false;
    LoadParaFromFile(paraFilePath_, table_, calls_);
    return true;
}

void EditorDocument::CreateDefaultPresetFile() {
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
    view.controlMode = -1;
    view.controlModeEnabled = false;
    view.globals = GlobalSettingsOf(table_);
    return view;
}

ParameterAreaView EditorDocument::SelectControl(int tag, const ParameterArea& area) {
    CommitParameterArea(area, Commit::OnClick);
    currentControl_ = tag;
    TParaRecord& record = table_[tag];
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
    ResetParaTable(table_);
}

void EditorDocument::SaveCurrentPara(const ParameterArea& area, const GlobalSettings& globalBoxes) {
    CommitParameterArea(area, Commit::OnSave);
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
    const int32_t value = ReadValueBox(area.valueText);
    TParaRecord& record = table_[currentControl_];
    record.Value = value;
    record.Channel = area.channel;
    record.DataType = area.dataType;
    const std::string name = NameBoxToStored(area.nameText);
    if (!name.empty() && name != kNoName) record.ParaName = name;
    if (kind == Commit::OnClick) record.NameEditor = name.empty() ? std::string(kNoName) : name;
    if (kind == Commit::OnSelfSave) {
        record.Disabled = area.enabled ? 0 : 1;
        record.ControlMode = area.controlMode;
    }
}

void EditorDocument::SaveParaToFile() const {
    tavrix::SaveParaToFile(paraFilePath_, table_);
}

// Unlike the first versions, which named the file before reading it and left the records read
// before a failure in the table: the next SAVE, NEW or SYNC TO FW then wrote that mix over the
// file that could not be read.
void EditorDocument::OpenPresetFile(const std::string& path) {
    ParaTable loaded = table_;
    LoadParaFromFile(path, loaded, calls_);
    table_ = loaded;
    paraFilePath_ = path;
}

void EditorDocument::ExportTo(const std::string& chosen) const {
    tavrix::SaveParaToFile(WithPresetExtension(chosen), table_);
}

std::optional<std::string> EditorDocument::UnnamedFileExportReplaces(
    const std::string& chosen) const {
    std::string target = WithPresetExtension(chosen);
    struct stat status {};
    if (target == chosen || calls_.stat(target.c_str(), &status) != 0) return std::nullopt;
    return target;
}

}  // namespace tavrix
