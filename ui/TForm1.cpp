// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/TForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "document/ParameterRules.h"
#include "model/AnsiText.h"
#include "model/UserTexts.h"
#include "presets/PresetPaths.h"
#include "ui/CommandLabel.h"
#include "ui/CommandShortcuts.h"
#include "ui/HandlerGuard.h"
#include "ui/KeyCharacter.h"
#include "ui/ProgramIcon.h"

namespace tavrix {

namespace {

// Ties the editor window's widgets to the document behind them. The constructor builds and
// connects the widgets; FormCreate then loads settings and preset and fills the boxes.
// ReadParameterArea and ReadGlobalBoxes carry the boxes' contents into document_, and what it
// returns comes back as a view that Show spreads over the widgets, so an edit reaches the document
// only when a command reads the boxes. Handlers connected through Guarded run in RunHandler, where
// an exception ends in the error box. The last methods let the device layer drive progress, timers
// and monitor texts.
constexpr int kValueBoxLength = 3;

// Stored texts are ANSI bytes while fromStdString expects UTF-8; without the conversion,
// characters beyond ASCII would come out wrong.
QString FromStored(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

}  // namespace

TForm1::TForm1(ToolkitServices& services, std::string programFolder, QWidget* parent)
    : QWidget(parent),
      services_(services),
      document_(std::move(programFolder)),
      recent_(document_.ProgramFolder()) {
    BuildLayout();
    SetCaptionSuffix({});
    ConnectHandlers();
    InstallCommandShortcuts(*this);
    InstallEditing();
    setWindowIcon(ProgramIcon());
}

TForm1::~TForm1() {
    // Done while the window's members still exist, so that no late event of the box enters
    // eventFilter during the teardown.
    edtValue_->removeEventFilter(this);
}

void TForm1::SetCaptionSuffix(const QString& suffix) {
    setWindowTitle(QString::fromLatin1(kWindowCaption) + QStringLiteral("[*]") + suffix);
}

bool TForm1::RunHandler(const std::function<void()>& handler) {
    bool completed = false;
    RunGuarded(services_, [&handler, &completed] {
        handler();
        completed = true;
    });
    RunGuarded(services_, [this] { TakeStep(); });
    return completed;
}

std::function<void()> TForm1::Guarded(std::function<void()> handler) {
    return [this, handler = std::move(handler)] { RunHandler(handler); };
}

void TForm1::ConnectClick(CommandLabel& label, std::function<void()> handler) {
    // With the window as context object, Qt drops the connection when the window is destroyed, and
    // the captured this is not used afterwards.
    connect(&label, &CommandLabel::Clicked, this, Guarded(std::move(handler)));
}

void TForm1::ConnectTimer(QTimer& timer, std::function<void()> handler) {
    connect(&timer, &QTimer::timeout, this, Guarded(std::move(handler)));
}

TForm1::DeviceCommandWidgets TForm1::DeviceCommands() const {
    // Widgets cannot be copied: the fields refer to the window's own objects, so the result must
    // not outlive the window.
    return {.BtnSyncFw = Child<CommandLabel>("BtnSyncFw"),
            .BtnSyncPc = Child<CommandLabel>("BtnSyncPc"),
            .BtnReset = Child<CommandLabel>("BtnReset"),
            .CmbDataDis = *cmbDataDis_,
            .Timer3 = Child<QTimer>("Timer3"),
            .TimerCheckUSB = Child<QTimer>("TimerCheckUSB"),
            .TimerSyncFW = *timerSyncFW_,
            .TimerSyncPC = *timerSyncPC_};
}

void TForm1::ThrowMissingChild(const char* name) {
    throw std::logic_error(std::string("The window has no widget named ") + name);
}

void TForm1::ConnectHandlers() {
    ConnectClick(Child<CommandLabel>("BtnNEW"), [this] { BtnNEWClick(); });
    ConnectClick(Child<CommandLabel>("BtnOpen"), [this] { BtnOpenClick(); });
    ConnectClick(Child<CommandLabel>("BtnSave"), [this] { BtnSaveClick(); });
    ConnectClick(Child<CommandLabel>("BtnExport"), [this] { BtnExportClick(); });
}

// ---- Start-up ----

void TForm1::FormCreate() {
    document_.LoadSettings();
    // Sets valueBoxLimit_, which ShowValue needs as soon as ResetPara below refreshes the boxes.
    PrepareValueBox();
    if (!document_.LoadPresetAtStart()) {
        ResetPara();
        document_.CreateDefaultPresetFile();
    }
    // Comes last so that the initial view replaces whatever ResetPara has shown.
    TakeInitialState();
}

void TForm1::PrepareValueBox() {
    edtValue_->setAlignment(Qt::AlignCenter);
    edtValue_->update();
    valueBoxLimit_ = kValueBoxLength;
    edtValue_->setMaxLength(valueBoxLimit_);
    // textEdited reports the user's edits only, so the setText in ShowValue does not trigger this.
    connect(edtValue_, &QLineEdit::textEdited, this, [this] { FitValueBoxLimit(); });
}

void TForm1::TakeInitialState() {
    ClealAll();
    Child<QWidget>("ImgData17").show();
    Show(document_.InitialState());
}

// ---- Selection and refresh ----

void TForm1::ClealAll() {
    for (int control = 1; control <= kControlCount; ++control) {
        // findChild gives null for a number without a picture, and that number is skipped.
        if (auto* picture =
                findChild<QWidget*>(QStringLiteral("ImgData") + QString::number(control))) {
            picture->hide();
        }
    }
}

void TForm1::mCode1Click(int tag) {
    // Checked before anything changes: a tag of 0, say, leaves the pictures and the selection as
    // they were.
    if (tag < 1 || tag > kControlCount) {
        throw std::invalid_argument("No control has the index " + std::to_string(tag));
    }
    ClealAll();
    Child<QWidget>(("ImgData" + std::to_string(tag)).c_str()).show();
    // The boxes are read before Show overwrites them, so SelectControl still receives the entries
    // made for the control shown until now.
    Show(document_.SelectControl(tag, ReadParameterArea()));
}

// Also what the device link calls after a device dump or RESET, outside any handler of the
// window: the change becomes a step here.
void TForm1::RegainData() {
    Show(document_.Refresh());
    TakeStep();
}

void TForm1::ResetPara() {
    document_.ResetPara();
    RegainData();
}

void TForm1::SaveCurrentPara() {
    document_.SaveCurrentPara(ReadParameterArea(), ReadGlobalBoxes());
}

void TForm1::BtselfSaveClick() {
    document_.BtselfSave(ReadParameterArea(), ReadGlobalBoxes());
}

// ---- Between the widgets and the document ----

ParameterArea TForm1::ReadParameterArea() const {
    // The texts leave as UTF-8, and a combo box with nothing selected gives the index -1.
    return {.valueText = edtValue_->text().toStdString(),
            .nameText = edtNameEditor_->text().toStdString(),
            .channel = cmbChannel_->currentIndex(),
            .dataType = cmbDataType_->currentIndex(),
            .enabled = cbEnable_->isChecked(),
            .controlMode = cmbControlMode_->currentIndex()};
}

GlobalSettings TForm1::ReadGlobalBoxes() const {
    GlobalSettings global;
    for (std::size_t i = 0; i < globalBoxes_.size(); ++i) {
        // Box i belongs to field i of kGlobalFieldOrder, here and in Show; a change to one order
        // needs the same change in the other.
        global.*kGlobalFieldOrder[i] = globalBoxes_[i]->currentIndex();
    }
    return global;
}

// The type list is rebuilt before its type is selected in it; the other widgets are independent.
void TForm1::Show(const ParameterAreaView& view) {
    areaEdited_ = false;
    if (view.paraName) btnParaName_->setText(FromStored(*view.paraName));
    if (view.nameText) edtNameEditor_->setText(FromStored(*view.nameText));
    if (view.value) ShowValue(*view.value);
    if (view.channel) cmbChannel_->setCurrentIndex(*view.channel);
    if (view.typeList) ShowTypeList(*view.typeList);
    if (view.dataType) cmbDataType_->setCurrentIndex(*view.dataType);
    if (view.controlMode) cmbControlMode_->setCurrentIndex(*view.controlMode);
    if (view.controlModeEnabled) cmbControlMode_->setEnabled(*view.controlModeEnabled);
    if (view.enabled) cbEnable_->setChecked(*view.enabled);
    if (view.typeAndChannelVisible) ShowTypeAndChannelBoxes(*view.typeAndChannelVisible);
    if (view.globals) {
        for (std::size_t i = 0; i < globalBoxes_.size(); ++i) {
            globalBoxes_[i]->setCurrentIndex(*view.globals.*kGlobalFieldOrder[i]);
        }
    }
}

void TForm1::ShowTypeList(std::span<const std::string_view> types) {
    // Clearing drops the selection, and Qt then selects the first item added; a view that needs
    // another type must carry dataType too.
    cmbDataType_->clear();
    for (const std::string_view type : types) {
        // A string_view need not end in a null character, hence the explicit length.
        cmbDataType_->addItem(
            QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())));
    }
}

void TForm1::ShowTypeAndChannelBoxes(bool visible) {
    for (QWidget* widget :
         {static_cast<QWidget*>(cmbDataType_), static_cast<QWidget*>(lbType_),
          static_cast<QWidget*>(cmbChannel_), static_cast<QWidget*>(lbChannel_)}) {
        widget->setVisible(visible);
    }
}

// The limit is on what the user types or pastes. A stored value longer than that (-100 from a
// damaged file) is shown whole, and an edit may shorten it but never lengthen it.
void TForm1::ShowValue(int32_t value) {
    const QString text = QString::number(value);
    // Raised before setText, which would cut the text at the old limit: -100 has four characters,
    // so the limit becomes max(3, 4) = 4.
    edtValue_->setMaxLength(std::max(valueBoxLimit_, static_cast<int>(text.size())));
    edtValue_->setText(text);
}

// Setting the limit sets the text anew, which empties the box's undo history: only a limit
// that changes is set.
void TForm1::FitValueBoxLimit() {
    const int limit = std::max(valueBoxLimit_, static_cast<int>(edtValue_->text().size()));
    if (edtValue_->maxLength() != limit) edtValue_->setMaxLength(limit);
}

void TForm1::EdtValueKeyPress(char& key) {
    FilterValueBoxKey(key);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtValue_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* press = static_cast<QKeyEvent*>(event);
    // The box's own text undo and redo are commands of the box, not characters typed into it.
    if (press->matches(QKeySequence::Undo) || press->matches(QKeySequence::Redo)) return false;
    std::optional<char> key = KeyCharacter(press->key(), press->modifiers(), press->text());
    if (!key) return false;
    RunHandler([this, &key] { EdtValueKeyPress(*key); });
    return *key == 0;  // a cancelled character never reaches the box
}

void TForm1::SaveParaToFile() {
    document_.SaveParaToFile();
}

// ---- File commands ----

void TForm1::BtnNEWClick() {
    // Any answer but Yes ends the command before anything is reset or saved.
    if (!services_.AskYesNo(kResetEditorQuestion)) return;
    ResetPara();
    SaveParaToFile();
}

void TForm1::BtnOpenClick() {
    const std::optional<std::string> path = services_.ChooseFileToOpen();
    if (path) OpenPresetFile(*path);
}

// The label names the file only once it is loaded: a failed OPEN changes nothing.
void TForm1::OpenPresetFile(const std::string& path) {
    document_.OpenPresetFile(path);
    lbProFile_->setText(QString::fromStdString(PresetDisplayName(path)));
    RegainData();
    RememberPreset(path);
}

void TForm1::BtnSaveClick() {
    SaveCurrentPara();
    SaveParaToFile();
    RememberPreset(ParaFilePath());
    services_.ShowInformation(kSavedText);
}

// The extension is made ".cus" after the dialog, which asked nothing about that name: a file
// of that name the user did not choose is replaced only once the user agrees (No writes
// nothing). The file the dialog returned is replaced without a question.
void TForm1::BtnExportClick() {
    const std::optional<std::string> chosen = services_.ChooseFileToSave(ParaFilePath());
    if (!chosen) return;
    if (const std::optional<std::string> unnamed = document_.UnnamedFileExportReplaces(*chosen)) {
        if (!services_.AskYesNo(FileNameOf(*unnamed) + kReplaceUnnamedFileQuestion)) return;
    }
    SaveCurrentPara();
    document_.ExportTo(*chosen);
    RememberPreset(WithPresetExtension(*chosen));
}

// ---- The device layer's view of the window ----

bool TForm1::AskYesNo(const std::string& text) {
    return services_.AskYesNo(text);
}

void TForm1::ShowInformation(const std::string& text) {
    services_.ShowInformation(text);
}

void TForm1::SetSyncProgress(SyncDirection direction, int32_t position) {
    (direction == SyncDirection::ToDevice ? proBarToFW_ : proBarToPC_)->setValue(position);
}

void TForm1::SetSyncTimer(SyncDirection direction, bool on) {
    // Starting a running QTimer begins its interval again, so repeated calls with on set would
    // keep putting off the tick; an active timer is therefore left alone.
    QTimer* timer = direction == SyncDirection::ToDevice ? timerSyncFW_ : timerSyncPC_;
    if (!on) {
        timer->stop();
    } else if (!timer->isActive()) {
        timer->start();
    }
}

int32_t TForm1::MonitorBaseIndex() const {
    return cmbDataDis_->currentIndex();
}

void TForm1::ShowMonitorTexts(const MonitorTexts& texts) {
    // Taken as UTF-8, unlike the stored names that pass through FromStored.
    monitorLabels_[0]->setText(QString::fromStdString(texts.Status));
    monitorLabels_[1]->setText(QString::fromStdString(texts.Data1));
    monitorLabels_[2]->setText(QString::fromStdString(texts.Data2));
}

}  // namespace tavrix
