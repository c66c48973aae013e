// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The window's editing beyond its commands: undo and redo, copy and paste, the context menus
// and the recent presets, following the device, the guard on unsaved work and dropped files.
// The rules are the document's (EditorDocument, TableHistory, ControlClipboard, RecentPresets)
// and the device layer's (ControlSending); this file wires them to the widgets.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>
#include <stdexcept>

#include "device/ControlFollower.h"
#include "model/UserTexts.h"
#include "ui/BoxUndoFilter.h"
#include "ui/ClickTarget.h"
#include "ui/CommandLabel.h"
#include "ui/TForm1.h"
#include "ui/WindowAccessibility.h"

namespace tavrix {

namespace {

constexpr const char* kUnsavedWorkQuestion =
    "The editor's data has changes that the preset file does not hold yet. Save them before "
    "closing?";

// The one local .cus file a drag carries, if it carries exactly that.
std::optional<QString> DroppedPreset(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return std::nullopt;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).suffix().compare(QStringLiteral("cus"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(path);
}

}  // namespace

void TForm1::InstallEditing() {
    undoAction_ = AddAction(QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                            [this] { UndoStep(); });
    redoAction_ = AddAction(QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                            [this] { RedoStep(); });
    // While the name or value box has typing to take back, Ctrl+Z and Ctrl+Shift+Z are its own
    // (see BoxUndoFilter); Ctrl+Y, which the boxes do not know, then redoes their text too.
    auto* undoFilter = new BoxUndoFilter(this);
    edtValue_->installEventFilter(undoFilter);
    edtNameEditor_->installEventFilter(undoFilter);
    auto* redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this);
    redoKey->setObjectName(QStringLiteral("ShortcutRedo"));
    connect(redoKey, &QShortcut::activated, this, Guarded([this] {
                auto* box = qobject_cast<QLineEdit*>(focusWidget());
                if ((box == edtValue_ || box == edtNameEditor_) && box->isRedoAvailable()) {
                    box->redo();
                } else {
                    RedoStep();
                }
            }));
    copyAction_ = AddAction(QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                            [this] { CopySettings(); });
    pasteAction_ = AddAction(QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                             [this] { PasteSettings(); });
    pasteBankAction_ = AddAction(QStringLiteral("Paste to every pad of its bank"), {},
                                 [this] { PasteSettingsToBank(); });
    followAction_ =
        AddAction(QStringLiteral("Follow the device"), QKeySequence(Qt::CTRL | Qt::Key_L),
                  [this] { SetFollowDevice(followAction_->isChecked()); });
    followAction_->setCheckable(true);

    for (int control = 1; control <= kControlCount; ++control) {
        auto& target = Child<ClickTarget>(("mCode" + std::to_string(control)).c_str());
        target.setContextMenuPolicy(Qt::CustomContextMenu);
        connect(&target, &QWidget::customContextMenuRequested, this,
                [this, control, &target](QPoint at) {
                    ShowControlMenuAt(control, target.mapToGlobal(at));
                });
    }
    for (int control = 1; control <= kControlCount; ++control) {
        connect(&Child<ClickTarget>(("mCode" + std::to_string(control)).c_str()),
                &ClickTarget::ArrowPressed, this,
                [this](int tag, ArrowKey key) { MoveSelection(tag, key); });
    }
    auto& open = Child<CommandLabel>("BtnOpen");
    open.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&open, &QWidget::customContextMenuRequested, this,
            [this, &open](QPoint at) { ShowRecentPresetsAt(open.mapToGlobal(at)); });

    setAcceptDrops(true);
    WatchPendingEdits();
    MakeWindowAccessible(*this);
    ShowEditingState();
}

QAction* TForm1::AddAction(const QString& text, const QKeySequence& key,
                           std::function<void()> handler) {
    auto* action = new QAction(text, this);
    action->setObjectName(QStringLiteral("Action") + QString(text).remove(QLatin1Char(' ')));
    action->setShortcut(key);
    addAction(action);
    connect(action, &QAction::triggered, this, Guarded(std::move(handler)));
    return action;
}

void TForm1::WatchPendingEdits() {
    const auto edited = [this] { areaEdited_ = true; };
    connect(edtValue_, &QLineEdit::textEdited, this, edited);
    connect(edtNameEditor_, &QLineEdit::textEdited, this, edited);
    for (QComboBox* box : {cmbChannel_, cmbDataType_}) {
        connect(box, &QComboBox::activated, this, edited);
    }
    for (QComboBox* box : globalBoxes_) connect(box, &QComboBox::activated, this, edited);
}

// ---- Steps ----

// The history starts with the first step taken: the end of the creation handler, whatever the
// table holds then.
void TForm1::TakeStep() {
    document_.RecordStep();
    setWindowModified(document_.IsModified());
    ShowEditingState();
}

void TForm1::ShowEditingState() {
    DescribeControls(*this, Table());
    undoAction_->setEnabled(document_.CanUndo());
    redoAction_->setEnabled(document_.CanRedo());
    pasteAction_->setEnabled(document_.CanPasteOnSelected());
    pasteBankAction_->setEnabled(IsPad(CurrentControl()) && document_.CanPasteOnSelected());
}

void TForm1::CommitPendingEdits() {
    if (!areaEdited_) return;
    SaveCurrentPara();
    areaEdited_ = false;
    TakeStep();
}

void TForm1::ShowSelection(const ParameterAreaView& view) {
    ClealAll();
    if (document_.HasSelection()) {
        Child<QWidget>(("ImgData" + std::to_string(CurrentControl())).c_str()).show();
    }
    Show(view);
    TakeStep();
}

void TForm1::UndoStep() {
    CommitPendingEdits();
    if (const auto view = document_.Undo()) ShowSelection(*view);
}

void TForm1::RedoStep() {
    CommitPendingEdits();
    if (const auto view = document_.Redo()) ShowSelection(*view);
}

// ---- Copy and paste ----

void TForm1::CopySettings() {
    CommitPendingEdits();
    document_.CopySelected();
}

void TForm1::PasteSettings() {
    CommitPendingEdits();
    if (const auto view = document_.PasteOnSelected()) ShowSelection(*view);
}

void TForm1::PasteSettingsToBank() {
    CommitPendingEdits();
    if (const auto view = document_.PasteOnSelectedBank()) ShowSelection(*view);
}

// ---- Context menus ----

std::unique_ptr<QMenu> TForm1::MakeControlMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("ControlMenu"));
    if (IsPad(CurrentControl())) {
        pasteBankAction_->setText(QStringLiteral("Paste to every pad of bank ") +
                                  QLatin1Char(CurrentControl() <= kPadCount / 2 ? 'A' : 'B'));
    } else {
        pasteBankAction_->setText(QStringLiteral("Paste to every pad of its bank"));
    }
    menu->addActions({copyAction_, pasteAction_, pasteBankAction_});
    menu->addSeparator();
    menu->addActions({undoAction_, redoAction_});
    menu->addSeparator();
    menu->addAction(followAction_);
    return menu;
}

std::unique_ptr<QMenu> TForm1::MakeRecentPresetsMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("RecentPresetsMenu"));
    recent_.Load();
    for (const std::string& path : recent_.Entries()) {
        QAction* entry = menu->addAction(QString::fromStdString(path));
        connect(entry, &QAction::triggered, this, Guarded([this, path] { OpenPresetFile(path); }));
    }
    if (recent_.Entries().empty()) {
        menu->addAction(QStringLiteral("No preset opened or saved yet"))->setEnabled(false);
    }
    return menu;
}

// A right click selects the control as a left click does, so that the menu acts on it; a
// click that fails (a value box without a number) opens no menu.
void TForm1::ShowControlMenuAt(int control, QPoint position) {
    if (!RunHandler([this, control] { mCode1Click(control); })) return;
    MakeControlMenu()->exec(position);
}

void TForm1::ShowRecentPresetsAt(QPoint position) {
    std::unique_ptr<QMenu> menu;
    if (RunHandler([this, &menu] { menu = MakeRecentPresetsMenu(); })) menu->exec(position);
}

// The list is a convenience: a settings file that cannot be written keeps its old list, and
// the command that opened or saved the preset is not reported as failed for it.
void TForm1::RememberPreset(const std::string& path) {
    try {
        recent_.Load();
        recent_.Add(path);
    } catch (const std::runtime_error&) {
    }
}

// The arrow keys select the neighbouring control as a click does, and take the focus there.
void TForm1::MoveSelection(int from, ArrowKey key) {
    const int to = NeighbourControl(from, key);
    if (to == from) return;
    if (!RunHandler([this, to] { mCode1Click(to); })) return;
    Child<ClickTarget>(("mCode" + std::to_string(to)).c_str()).setFocus(Qt::TabFocusReason);
}

// ---- Follow the device ----

void TForm1::SetFollowDevice(bool on) {
    if (followAction_->isChecked() != on) followAction_->setChecked(on);
    const Qt::CursorShape cursor = on ? Qt::CrossCursor : Qt::PointingHandCursor;
    for (int control = 1; control <= kControlCount; ++control) {
        Child<ClickTarget>(("mCode" + std::to_string(control)).c_str()).setCursor(cursor);
    }
}

bool TForm1::FollowsDevice() const {
    return followAction_->isChecked();
}

// A control that is selected already stays as it is, so that turning a knob does not commit
// and refresh its parameter area with every message.
void TForm1::MessageArrived(MidiShortMessage message) {
    if (!FollowsDevice() || following_) return;
    const std::optional<int32_t> control = ControlSending(Table(), message);
    if (!control || *control == CurrentControl()) return;
    following_ = true;
    RunHandler([this, control] { mCode1Click(*control); });
    following_ = false;
}

void TForm1::ShowDeviceSilent(const std::string& text) {
    services_.ShowInformation(text);
}

// ---- Closing and dropping ----

bool TForm1::HasUnsavedWork() const {
    return document_.IsModified() ||
           (areaEdited_ && document_.CommitWouldChange(ReadParameterArea(), ReadGlobalBoxes()));
}

bool TForm1::MayClose() {
    if (!HasUnsavedWork()) return true;
    switch (services_.AskAboutUnsavedWork(kUnsavedWorkQuestion)) {
        case UnsavedWorkAnswer::Save:
            return RunHandler([this] { BtnSaveClick(); });
        case UnsavedWorkAnswer::Discard:
            return true;
        case UnsavedWorkAnswer::Cancel:
            return false;
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    RunHandler([this, &mayClose] { mayClose = MayClose(); });
    if (mayClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedPreset(event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = DroppedPreset(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    RunHandler([this, &path] { OpenPresetFile(path->toStdString()); });
}

}  // namespace tavrix
