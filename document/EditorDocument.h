// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/ControlClipboard.h"
#include "document/ParameterArea.h"
#include "document/SyncDocument.h"
#include "document/TableHistory.h"
#include "model/ParaTable.h"
#include "presets/FileSystemCalls.h"

namespace tavrix {

// The editor's document: the control table, the selected control (CurrentControl) and the
// current preset path, with the rules that move values between the window's widgets and the
// table. The window reads its widgets into a ParameterArea, calls an operation and shows the
// ParameterAreaView it gets back; the document knows no widget. Used on the window's thread.
//
// Until start-up has selected the slider no control is selected (CurrentControl 0, when
// start-up failed before); the commits and refreshes then leave the parameter area out.
class EditorDocument : public SyncDocument {
  public:
    // programFolder ends with its separator and holds System.ini and, by default, customer.cus.
    // Preset files are read, and looked for, with calls.
    explicit EditorDocument(std::string programFolder, FileSystemCalls& calls = SystemFileCalls());

    ParaTable& Table() override { return table_; }
    const ParaTable& Table() const override { return table_; }
    int32_t CurrentControl() const override { return currentControl_; }
    void SetCurrentControl(int32_t control) override { currentControl_ = control; }
    bool HasSelection() const;
    const std::string& ParaFilePath() const { return paraFilePath_; }
    const std::string& ProgramFolder() const { return programFolder_; }

    // ---- Start-up ----
    // ParaFilePath from the settings file, which names customer.cus when it named no file.
    void LoadSettings();
    // Selects the slider and loads the preset file ParaFilePath names; false, with nothing
    // loaded, when there is no file there.
    bool LoadPresetAtStart();
    // ParaFilePath := customer.cus in the program's folder, written with the table.
    void CreateDefaultPresetFile();
    // What the window shows at start: the slider's record in the parameter area and the two
    // hidden boxes (the mode box without a selection, disabled) and the global settings.
    ParameterAreaView InitialState() const;

    // ---- Selection ----
    // A click on control tag: commits area into the control selected so far (the value, the
    // channel, the type, the name box into NameEditor and, when one was given, ParaName),
    // selects tag, bounds its DataType into its type list and says how to show it. Throws for
    // a value box without a number before anything is stored or selected.
    ParameterAreaView SelectControl(int tag, const ParameterArea& area);

    // ---- Refresh ----
    // RegainData: record CurrentControl and the global settings of record 1. The type list's
    // entries and which boxes are visible stay as they are.
    ParameterAreaView Refresh() const;
    // Loads the factory table; the caller refreshes the window. Writes no file.
    void ResetPara() override;

    // ---- Commits of the commands ----
    // SaveCurrentPara: the value, the channel, the type and a given name into record
    // CurrentControl (NameEditor is not written), the global boxes into record 1. Throws for a
    // value box without a number, storing nothing.
    void SaveCurrentPara(const ParameterArea& area, const GlobalSettings& globalBoxes) override;
    // The hidden Save button: SaveCurrentPara, and Disabled and ControlMode from the hidden
    // boxes.
    void BtselfSave(const ParameterArea& area, const GlobalSettings& globalBoxes);

    // ---- Files ----
    // Writes the table to ParaFilePath.
    void SaveParaToFile() const override;
    // OPEN once a file is chosen: the table is loaded from path, then ParaFilePath := path (the
    // settings file is not changed). A failed load changes neither the table nor the path, so
    // that no later save writes a partly loaded table over the file that could not be read.
    void OpenPresetFile(const std::string& path);
    // EXPORT once a file is chosen: the table written to path with its extension made ".cus".
    void ExportTo(const std::string& chosen) const;
    // The file ExportTo(chosen) would replace although the user did not name it: the name with
    // the extension made ".cus" differs from chosen and a file of that name exists. Nothing
    // otherwise, also when chosen itself exists (the user named it).
    std::optional<std::string> UnnamedFileExportReplaces(const std::string& chosen) const;
    // Whether the table differs from what the preset file ParaFilePath holds, as far as the
    // editor knows: it was loaded, saved or made at start, or by OPEN, SAVE, NEW or SYNC TO FW.
    bool IsModified() const;
    // Whether SaveCurrentPara with area and globalBoxes would change the table; true for a
    // value box without a number, whose commit would fail.
    bool CommitWouldChange(const ParameterArea& area, const GlobalSettings& globalBoxes) const;

    // ---- Undo and redo ----
    // Makes what changed the table since the last call one step of the history; whether there
    // was a change. The first call only sets the history's start.
    bool RecordStep();
    // One step back or forth: the table as it was, the control the step changed selected, and
    // what the window is to show (as RegainData shows it, with the selected control's type list
    // and boxes). Nothing at either end of the history. Writes no file.
    std::optional<ParameterAreaView> Undo();
    std::optional<ParameterAreaView> Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

    // ---- Copy and paste ----
    // Copies the selected control's settings (see ControlClipboard).
    void CopySelected();
    bool CanPasteOnSelected() const;
    // Pastes onto the selected control, or onto every pad of the selected pad's bank, and says
    // what the window is to show; nothing, changing nothing, when the copy does not fit.
    std::optional<ParameterAreaView> PasteOnSelected();
    std::optional<ParameterAreaView> PasteOnSelectedBank();

  private:
    enum class Commit { OnClick, OnSave, OnSelfSave };
    void CommitParameterArea(const ParameterArea& area, Commit kind);
    static void CommitInto(ParaTable& table, int32_t control, const ParameterArea& area,
                           Commit kind);
    ParameterAreaView ShowRecord(int control) const;
    ParameterAreaView ShowSelected() const;
    std::optional<ParameterAreaView> Select(std::optional<TableHistory::Move> move);

    std::string programFolder_;
    FileSystemCalls& calls_;
    ParaTable table_;
    int32_t currentControl_ = 0;
    std::string paraFilePath_;
    TableHistory history_;
    ControlClipboard clipboard_;
    // The table the preset file holds, once it was loaded or written. Writing the file changes
    // no part of the document the device link sees, which keeps SaveParaToFile const.
    mutable std::optional<ParaTable> fileHolds_;
};

}  // namespace tavrix
