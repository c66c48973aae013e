#include "ui/TForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "model/AnsiText.h"
#include "model/ControlLists.h"
#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "presets/PresetPaths.h"
#include "presets/Settings.h"
#include "ui/ApplicationTitle.h"
#include "ui/CommandLabel.h"
#include "ui/CommandShortcuts.h"
#include "ui/HandlerGuard.h"
#include "ui/KeyCharacter.h"
#include "ui/ParameterRules.h"

namespace tavrix {

namespace {

constexpr const char* kResetQuestion = "     Do you want to reset Editor software data?    ";
constexpr const char* kSavedText = "       Save the data successfully.     ";
constexpr int kValueBoxLength = 3;

QString FromStored(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

TForm1::TForm1(ToolkitServices& services, std::string programFolder, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      services_(services),
      programFolder_(std::move(programFolder)),
      hooks_(std::move(hooks)) {
    BuildLayout();
    ConnectHandlers();
    InstallCommandShortcuts(*this);
    RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1() {
    edtValue_->removeEventFilter(this);
    RunHandler([this] {
        if (hooks_.FormDestroy) hooks_.FormDestroy(*this);
    });
}

void TForm1::SetCaptionSuffix(const QString& suffix) {
    setWindowTitle(QString::fromLatin1(kWindowCaption) + suffix);
}

void TForm1::RunHandler(const std::function<void()>& handler) {
    RunGuarded(services_, handler);
}

std::function<void()> TForm1::Guarded(std::function<void()> handler) {
    return [this, handler = std::move(handler)] { RunHandler(handler); };
}

void TForm1::ConnectClick(CommandLabel& label, std::function<void()> handler) {
    connect(&label, &CommandLabel::Clicked, this, Guarded(std::move(handler)));
}

void TForm1::ConnectTimer(QTimer& timer, std::function<void()> handler) {
    connect(&timer, &QTimer::timeout, this, Guarded(std::move(handler)));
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
    paraFilePath_ = LoadSettings(programFolder_);
    PrepareValueBox();
    currentControl_ = kSliderControl;
    if (IsExistingFile(paraFilePath_)) {
        LoadParaFromFile(paraFilePath_, table_);
    } else {
        ResetPara();
        paraFilePath_ = programFolder_ + std::string(kDefaultPresetFileName);
        SaveParaToFile();
    }
    TakeInitialState();
    if (hooks_.StartDeviceDiscovery) hooks_.StartDeviceDiscovery(*this);
}

void TForm1::PrepareValueBox() {
    edtValue_->setAlignment(Qt::AlignCenter);
    edtValue_->update();
    valueBoxLimit_ = kValueBoxLength;
    edtValue_->setMaxLength(valueBoxLimit_);
    connect(edtValue_, &QLineEdit::textEdited, this, [this] { FitValueBoxLimit(); });
}

// The limit is on what the user types or pastes. A stored value longer than that (-100 from a
// damaged file) is shown whole, and an edit may shorten it but never lengthen it.
void TForm1::ShowValue(int32_t value) {
    const QString text = QString::number(value);
    edtValue_->setMaxLength(std::max(valueBoxLimit_, static_cast<int>(text.size())));
    edtValue_->setText(text);
}

void TForm1::FitValueBoxLimit() {
    edtValue_->setMaxLength(std::max(valueBoxLimit_, static_cast<int>(edtValue_->text().size())));
}

void TForm1::TakeInitialState() {
    const TParaRecord& slider = table_[kSliderControl];
    ClealAll();
    Child<QWidget>("ImgData17").show();
    ShowValue(slider.Value);
    cmbChannel_->setCurrentIndex(slider.Channel);
    cbEnable_->setChecked(slider.Disabled == 0);
    btnParaName_->setText(FromStored(slider.ParaName));
    edtNameEditor_->setText(FromStored(slider.NameEditor));
    cmbDataType_->setCurrentIndex(slider.DataType);
    cmbControlMode_->setCurrentIndex(-1);
    cmbControlMode_->setEnabled(false);
    ShowGlobalBoxes();
}

// ---- Selection and refresh ----

void TForm1::ClealAll() {
    for (int control = 1; control <= kControlCount; ++control) {
        if (auto* picture =
                findChild<QWidget*>(QStringLiteral("ImgData") + QString::number(control))) {
            picture->hide();
        }
    }
}

void TForm1::mCode1Click(int tag) {
    if (tag < 1 || tag > kControlCount) {
        throw std::invalid_argument("No control has the index " + std::to_string(tag));
    }
    ClealAll();
    Child<QWidget>(("ImgData" + std::to_string(tag)).c_str()).show();
    if (HasSelection()) CommitParameterArea();
    currentControl_ = tag;
    RebuildTypeList(tag);
    ShowTypeAndChannelBoxes(tag >= kSliderControl);
    ShowRecord(tag);
}

void TForm1::CommitParameterArea() {
    TParaRecord& record = table_[currentControl_];
    const int32_t value = ReadValueBox(edtValue_->text().toStdString());
    record.Value = value;
    record.Channel = cmbChannel_->currentIndex();
    std::string name = NameBoxToStored(edtNameEditor_->text().toStdString());
    if (name.empty()) name = kNoName;
    record.NameEditor = name;
    if (name != kNoName) record.ParaName = name;
    record.DataType = cmbDataType_->currentIndex();
}

void TForm1::RebuildTypeList(int control) {
    TParaRecord& record = table_[control];
    cmbDataType_->clear();
    for (const std::string_view type : TypeListFor(control)) {
        cmbDataType_->addItem(
            QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())));
    }
    record.DataType = DataTypeOnSelection(control, record.DataType);
    cmbDataType_->setCurrentIndex(record.DataType);
}

void TForm1::ShowTypeAndChannelBoxes(bool visible) {
    for (QWidget* widget :
         {static_cast<QWidget*>(cmbDataType_), static_cast<QWidget*>(lbType_),
          static_cast<QWidget*>(cmbChannel_), static_cast<QWidget*>(lbChannel_)}) {
        widget->setVisible(visible);
    }
}

void TForm1::ShowRecord(int control) {
    const TParaRecord& record = table_[control];
    ShowValue(record.Value);
    cmbChannel_->setCurrentIndex(record.Channel);
    edtNameEditor_->setText(
        record.ParaName.empty() ? QString::fromLatin1(kNoName.data(), kNoName.size()) : QString());
    btnParaName_->setText(FromStored(record.ParaName));
}

bool TForm1::HasSelection() const {
    return currentControl_ >= 1 && currentControl_ <= kControlCount;
}

void TForm1::RegainData() {
    if (HasSelection()) ShowParameterArea(table_[currentControl_]);
    ShowGlobalBoxes();
}

void TForm1::ShowParameterArea(const TParaRecord& record) {
    btnParaName_->setText(FromStored(record.ParaName));
    edtNameEditor_->setText(FromStored(record.NameEditor));
    cmbDataType_->setCurrentIndex(record.DataType);
    cmbControlMode_->setCurrentIndex(record.ControlMode);
    cmbChannel_->setCurrentIndex(record.Channel);
    ShowValue(record.Value);
}

void TForm1::ShowGlobalBoxes() {
    const GlobalSettings& global = GlobalSettingsOf(table_);
    for (std::size_t i = 0; i < globalBoxes_.size(); ++i) {
        globalBoxes_[i]->setCurrentIndex(global.*kGlobalSettingLists[i].field);
    }
}

void TForm1::CommitGlobalBoxes() {
    GlobalSettings& global = GlobalSettingsOf(table_);
    for (std::size_t i = 0; i < globalBoxes_.size(); ++i) {
        global.*kGlobalSettingLists[i].field = globalBoxes_[i]->currentIndex();
    }
}

void TForm1::ResetPara() {
    ResetParaTable(table_);
    RegainData();
}

void TForm1::SaveCurrentPara() {
    if (HasSelection()) {
        TParaRecord& record = table_[currentControl_];
        const int32_t value = ReadValueBox(edtValue_->text().toStdString());
        record.Value = value;
        record.Channel = cmbChannel_->currentIndex();
        record.DataType = cmbDataType_->currentIndex();
        CommitGivenName(record);
    }
    CommitGlobalBoxes();
}

void TForm1::BtselfSaveClick() {
    // Only the value box can fail, and SaveCurrentPara reads it before it stores anything, so a
    // refused value leaves these two fields untouched as well.
    SaveCurrentPara();
    if (!HasSelection()) return;
    TParaRecord& record = table_[currentControl_];
    record.Disabled = cbEnable_->isChecked() ? 0 : 1;
    record.ControlMode = cmbControlMode_->currentIndex();
}

void TForm1::CommitGivenName(TParaRecord& record) const {
    const std::string name = edtNameEditor_->text().toStdString();
    if (!name.empty() && name != kNoName) record.ParaName = NameBoxToStored(name);
}

void TForm1::EdtValueKeyPress(char& key) {
    FilterValueBoxKey(key);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtValue_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* press = static_cast<QKeyEvent*>(event);
    std::optional<char> key = KeyCharacter(press->key(), press->modifiers(), press->text());
    if (!key) return false;
    RunHandler([this, &key] { EdtValueKeyPress(*key); });
    return *key == 0;  // a cancelled character never reaches the box
}

void TForm1::SaveParaToFile() {
    tavrix::SaveParaToFile(paraFilePath_, table_);
}

// ---- File commands ----

void TForm1::BtnNEWClick() {
    if (!services_.AskYesNo(kResetQuestion)) return;
    ResetPara();
    SaveParaToFile();
}

void TForm1::BtnOpenClick() {
    const std::optional<std::string> path = services_.ChooseFileToOpen();
    if (path) OpenPresetFile(*path);
}

void TForm1::OpenPresetFile(const std::string& path) {
    lbProFile_->setText(QString::fromStdString(PresetDisplayName(path)));
    paraFilePath_ = path;
    LoadParaFromFile(paraFilePath_, table_);
    RegainData();
}

void TForm1::BtnSaveClick() {
    SaveCurrentPara();
    SaveParaToFile();
    services_.ShowInformation(kSavedText);
}

void TForm1::BtnExportClick() {
    const std::optional<std::string> chosen = services_.ChooseFileToSave(paraFilePath_);
    if (!chosen) return;
    const std::string path = WithPresetExtension(*chosen);
    SaveCurrentPara();
    tavrix::SaveParaToFile(path, table_);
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
    monitorLabels_[0]->setText(QString::fromStdString(texts.Status));
    monitorLabels_[1]->setText(QString::fromStdString(texts.Data1));
    monitorLabels_[2]->setText(QString::fromStdString(texts.Data2));
}

}  // namespace tavrix
