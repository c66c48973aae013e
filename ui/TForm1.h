// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "device/MonitorView.h"
#include "device/SyncView.h"
#include "document/ControlNavigation.h"
#include "document/EditorDocument.h"
#include "document/RecentPresets.h"
#include "ui/ToolkitServices.h"
#include "ui/WindowFont.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QKeySequence;
class QMenu;
class QPoint;
class QProgressBar;
class QTimer;

namespace tavrix {

class CommandLabel;

// The editor's main window: the widgets, and the handlers that read them into the document's
// values, call the document (EditorDocument: the table, the selection, the preset path and
// the rules) and show what it returns. Every method runs on the window's thread.
//
// Widgets bear the names of the window layout as their objectName ("BtnSyncFw", "CmbARPMode",
// "ImgData17", "mCode3", "Timer3" ...), so that tests and tools find them with findChild; the
// composition root wires the device link through DeviceCommands. Every event handler of the
// window runs inside RunGuarded: an error ends the handler and its text goes to the error box of
// the ToolkitServices.
class TForm1 : public QWidget, public SyncView, public MonitorView {
    Q_OBJECT
  public:
    // What the device link handles: its three command labels, the base selector of the monitor
    // and the four timers.
    struct DeviceCommandWidgets {
        CommandLabel& BtnSyncFw;
        CommandLabel& BtnSyncPc;
        CommandLabel& BtnReset;
        QComboBox& CmbDataDis;
        QTimer& Timer3;
        QTimer& TimerCheckUSB;
        QTimer& TimerSyncFW;
        QTimer& TimerSyncPC;
    };

    // Builds the window from its layout; FormCreate is for its creator to run. programFolder
    // ends with its separator and holds System.ini and, by default, customer.cus. services must
    // outlive the window.
    TForm1(ToolkitServices& services, std::string programFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's steps of the creation handler, run once through RunHandler before the window
    // is shown: the settings and the preset file (or the factory table, written to a new
    // customer.cus), the value box and the initial state with the slider selected. An error
    // ends it where it arose; device discovery, which follows, must then not run.
    void FormCreate();

    // Appended to the window caption, e.g. " — virtual device"; empty for none.
    void SetCaptionSuffix(const QString& suffix);

    // The one wrapper every event handler of the window runs in (see RunGuarded); whether the
    // handler ran to its end.
    bool RunHandler(const std::function<void()>& handler);
    // A callable that runs handler through RunHandler; for connecting Qt signals and timers.
    std::function<void()> Guarded(std::function<void()> handler);

    // Clicks on a command label or ticks of a timer of the window go to handler, guarded.
    void ConnectClick(CommandLabel& label, std::function<void()> handler);
    void ConnectTimer(QTimer& timer, std::function<void()> handler);

    // The widget or timer of the layout bearing name; throws std::logic_error when none does.
    template <class T>
    T& Child(const char* name) const {
        T* found = findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) ThrowMissingChild(name);
        return *found;
    }

    DeviceCommandWidgets DeviceCommands() const;

    // The document the window shows and edits.
    EditorDocument& Document() { return document_; }
    ParaTable& Table() { return document_.Table(); }
    const ParaTable& Table() const { return document_.Table(); }
    int32_t CurrentControl() const { return document_.CurrentControl(); }
    void SetCurrentControl(int32_t control) { document_.SetCurrentControl(control); }
    const std::string& ParaFilePath() const { return document_.ParaFilePath(); }
    const std::string& ProgramFolder() const { return document_.ProgramFolder(); }
    ToolkitServices& Services() { return services_; }

    // Click on the control picture with index tag: commits the parameter area into the record
    // of the control selected so far, selects control tag and shows its record. A value box
    // that holds no number throws after the highlight moved, with nothing stored.
    void mCode1Click(int tag);
    // Hides the 21 highlight pictures.
    void ClealAll();
    // Shows record CurrentControl and the global settings of record 1 in the widgets; the
    // highlight, the type list's entries and which boxes are visible stay as they are.
    void RegainData() override;
    // Loads the factory table and refreshes the widgets like RegainData. Writes no file.
    void ResetPara();
    // Commits the parameter area into record CurrentControl and the eight global boxes into
    // record 1. NameEditor is not written. Throws, storing nothing, for a value box without a
    // number.
    void SaveCurrentPara();
    // SaveCurrentPara plus Disabled from CbEnable and ControlMode from CmbControlMode.
    void BtselfSaveClick();
    // Key filter of the value box: key is set to 0 when the character is refused.
    void EdtValueKeyPress(char& key);
    // Writes the table to the current preset file.
    void SaveParaToFile();

    // The file commands.
    void BtnNEWClick();
    void BtnOpenClick();
    void BtnSaveClick();
    void BtnExportClick();
    // What OPEN does once a file is chosen: the table is loaded from path, then the preset label
    // and ParaFilePath name it (the settings file is not changed) and the widgets are
    // refreshed. A failed load changes nothing.
    void OpenPresetFile(const std::string& path);

    // SyncView.
    bool AskYesNo(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    void SetSyncProgress(SyncDirection direction, int32_t position) override;
    void SetSyncTimer(SyncDirection direction, bool on) override;
    // The parameter area and its two hidden boxes, and the eight global boxes, as they are now.
    ParameterArea ReadParameterArea() const override;
    GlobalSettings ReadGlobalBoxes() const override;

    // MonitorView.
    int32_t MonitorBaseIndex() const override;
    void ShowMonitorTexts(const MonitorTexts& texts) override;

    // ---- Editing beyond the commands (TForm1Editing.cpp) ----
    // Undo (Ctrl+Z) and redo (Ctrl+Shift+Z, Ctrl+Y) of the table's steps: the window shows the
    // table as RegainData does, with the control the step changed selected; nothing is written
    // or sent. Edits still waiting in the widgets are committed first, as a step of their own,
    // so that undo takes them back first.
    void UndoStep();
    void RedoStep();
    // Copy (Ctrl+C) the selected control's settings; paste (Ctrl+V) them onto the selected
    // control, or onto every pad of the selected pad's bank. Each paste is one step.
    void CopySettings();
    void PasteSettings();
    void PasteSettingsToBank();
    // Follow the device (Ctrl+L), off at start: while on, a message that a control of the table
    // sends selects that control as a click does.
    void SetFollowDevice(bool on);
    bool FollowsDevice() const;
    // The context menu of the selected control and the list of recent presets of OPEN, for
    // the caller to show. Their entries act through the window's handlers.
    std::unique_ptr<QMenu> MakeControlMenu();
    std::unique_ptr<QMenu> MakeRecentPresetsMenu();
    // Whether the table, or the edits waiting in the widgets, differ from the preset file.
    bool HasUnsavedWork() const;
    // From the device link: the device's latest message (followed while Follow the device is
    // on) and a watcher that gave up waiting for the device (an information box says so).
    void MessageArrived(MidiShortMessage message) override;
    void ShowDeviceSilent(const std::string& text) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing with unsaved work asks first: Save (SAVE, then close; a failed save stays),
    // Discard, Cancel.
    void closeEvent(QCloseEvent* event) override;
    // A dropped .cus file is opened as OPEN opens a chosen one.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Layout (TForm1Layout.cpp).
    void BuildLayout();
    void BuildHeadings();
    void BuildCommandLabels();
    void BuildGlobalBoxes();
    void BuildParameterArea();
    void BuildControlPictures();
    void BuildMonitorAndConnection();
    void BuildHiddenBoxes();
    // The port lists lie beyond the window's right edge: enlarging the window shows them.
    void BuildPortLists();
    // Hidden widgets of the layout that no rule reads.
    void BuildHiddenWidgets();
    void BuildTimers();
    void ConnectHandlers();
    void CentreOnScreen();

    // Start-up.
    void PrepareValueBox();
    void TakeInitialState();

    // Between the widgets and the document.
    void Show(const ParameterAreaView& view);
    void ShowTypeList(std::span<const std::string_view> types);
    void ShowTypeAndChannelBoxes(bool visible);
    // The value box shows value whole; the box's limit binds only the user's edits.
    void ShowValue(int32_t value);
    void FitValueBoxLimit();

    [[noreturn]] static void ThrowMissingChild(const char* name);

    // Editing (TForm1Editing.cpp).
    void InstallEditing();
    QAction* AddAction(const QString& text, const QKeySequence& key, std::function<void()> handler);
    void WatchPendingEdits();
    void ShowControlMenuAt(int control, QPoint position);
    void ShowRecentPresetsAt(QPoint position);
    void MoveSelection(int from, ArrowKey key);
    // After every handler and refresh: what changed the table becomes a step, the caption's
    // mark and the actions follow the document.
    void TakeStep();
    void ShowEditingState();
    void CommitPendingEdits();
    // Highlights CurrentControl, shows view and takes the step.
    void ShowSelection(const ParameterAreaView& view);
    bool MayClose();
    // The preset just opened or saved goes to the top of the recent list.
    void RememberPreset(const std::string& path);

    ToolkitServices& services_;
    EditorDocument document_;
    // Most characters the user may type or paste into the value box; QLineEdit's own default
    // until start-up prepares the box.
    int valueBoxLimit_ = 32767;

    // Widgets the rules use, owned by the window as its children.
    QLineEdit* edtValue_ = nullptr;
    QLineEdit* edtNameEditor_ = nullptr;
    QLabel* btnParaName_ = nullptr;
    QComboBox* cmbDataType_ = nullptr;
    QLabel* lbType_ = nullptr;
    QComboBox* cmbChannel_ = nullptr;
    QLabel* lbChannel_ = nullptr;
    QComboBox* cmbControlMode_ = nullptr;
    QCheckBox* cbEnable_ = nullptr;
    QLabel* lbProFile_ = nullptr;
    std::array<QComboBox*, 8> globalBoxes_{};  // in kGlobalFieldOrder
    QComboBox* cmbDataDis_ = nullptr;
    std::array<QLabel*, 3> monitorLabels_{};  // LbStatus, LbData1, LbData2
    QProgressBar* proBarToFW_ = nullptr;
    QProgressBar* proBarToPC_ = nullptr;
    QTimer* timerSyncFW_ = nullptr;
    QTimer* timerSyncPC_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* pasteBankAction_ = nullptr;
    QAction* followAction_ = nullptr;
    // The parameter area or a global box was edited since the widgets last showed the table.
    bool areaEdited_ = false;
    // A message is being followed: the next waits, and does not open a second error box.
    bool following_ = false;
    RecentPresets recent_;
};

}  // namespace tavrix
