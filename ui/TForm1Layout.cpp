// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The window layout: every widget at its fixed place, with its colours, font and text. The
// creation order is the stacking order, back to front.

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "document/ParameterRules.h"
#include "model/ControlLists.h"
#include "model/UserTexts.h"
#include "ui/ClickTarget.h"
#include "ui/CommandLabel.h"
#include "ui/ControlPicture.h"
#include "ui/ShapeWidget.h"
#include "ui/TForm1.h"
#include "ui/ThemeIndependentPalette.h"
#include "ui/WindowComboBox.h"
#include "ui/WindowFont.h"

namespace tavrix {

namespace {

// Spelling out QRgb selects the QColor constructor that takes one packed value. That constructor
// ignores the alpha part, so these colours are opaque whatever the top byte holds.
const QColor kWindow{QRgb{kWindowColour}};
const QColor kPanel{QRgb{kPanelColour}};
const QColor kSilver{QRgb{kSilverColour}};
const QColor kBankA{QRgb{kBankAColour}};
const QColor kBankB{QRgb{kBankBColour}};
const QColor kDisplay{QRgb{kDisplayColour}};
const QColor kRed{QRgb{kRedColour}};
const QColor kLime{QRgb{kLimeColour}};
const QColor kWhite{QRgb{kWhiteColour}};
const QColor kBlack{QRgb{kBlackColour}};

constexpr int kClientWidth = 1070;
constexpr int kClientHeight = 562;
// setWindowOpacity takes a share from 0.0 to 1.0, so a level of 240 out of 255 becomes about 0.94:
// the whole window, children included, is slightly see-through.
constexpr double kWindowOpacity = 240.0 / 255.0;

// Returns the pointer it was given with its own type kept, so a widget can be created, named and
// stored in one expression. The object name is also a lookup key: BuildTimers fetches two timers
// back by it.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The length is passed along because a string_view need not end in a zero byte. The QString holds
// its own converted copy, so the view may go away afterwards.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList Items(std::span<const std::string_view> items) {
    QStringList list;
    for (const std::string_view item : items) list << Text(item);
    return list;
}

// Gives a widget its fixed colours through a palette built from scratch, not by changing the one
// it has. With no background given, nothing is filled here and whatever lies behind a label shows
// through.
void SetColours(QWidget& widget, const QColor& text, const std::optional<QColor>& background) {
    // A widget without a background of its own stands on the window's, whose colours are set
    // first; the style draws a box's outline from that colour.
    const QBrush windowBackground = widget.window()->palette().window();
    QPalette palette = ThemeIndependentPalette(widget);
    // The starting palette has every role set, so nothing is inherited from the window any more.
    // Without this line the Window role would keep the style's standard colour instead of the
    // editor's own.
    palette.setBrush(QPalette::Window, windowBackground);
    palette.setColor(QPalette::WindowText, text);
    // Widget classes draw their text with different roles: labels use WindowText, line edits Text,
    // buttons ButtonText. Setting all three lets one function serve them all.
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    if (background) {
        // Labels are filled from Window and line edits from Base, so both roles get the colour.
        palette.setColor(QPalette::Window, *background);
        palette.setColor(QPalette::Base, *background);
        // A plain label does not paint its background by itself; without this flag the Window
        // colour set above would not show.
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

struct LabelLook {
    QColor text;
    int size;
    std::optional<QColor> background;  // none: transparent
    // The default lets a look be written with three values, as in kSilverCaption, and still be
    // aligned to the top left.
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
};

// A label at a given box, or sized to its text when the box has no size.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& box,
                 const LabelLook& look) {
    auto* label = Named(new QLabel(text, parent), name);
    // Labels show names and texts from files and devices: markup in them is shown, not obeyed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(WindowFont(look.size));
    SetColours(*label, look.text, look.background);
    label->setAlignment(look.alignment);
    // A box counts as empty when its width or height is below 1. That covers {645, 513, 0, 0}, a
    // QRect made with QSize(), whose sides are -1, and a default QRect, which puts the label at 0,
    // 0.
    if (box.size().isEmpty()) {
        label->move(box.topLeft());
        // The fitted size depends on text and font, so both have to be set before this. It is a
        // one-time fit: a longer text set later does not widen the label.
        label->adjustSize();
    } else {
        label->setGeometry(box);
    }
    return label;
}

QComboBox* AddComboBox(QWidget* parent, const char* name, const QRect& box,
                       const QStringList& items, int selected, int fontSize) {
    auto* comboBox = Named(new WindowComboBox(parent), name);
    comboBox->setGeometry(box);
    comboBox->setFont(WindowFont(fontSize));
    SetColours(*comboBox, kPanel, std::nullopt);
    comboBox->setCursor(Qt::PointingHandCursor);
    comboBox->addItems(items);
    // The index refers to the items just added, so this has to follow addItems; on a box that is
    // still empty it would select nothing.
    comboBox->setCurrentIndex(selected);
    return comboBox;
}

QLineEdit* AddEditBox(QWidget* parent, const char* name, const QRect& box, const QString& text) {
    auto* edit = Named(new QLineEdit(text, parent), name);
    edit->setGeometry(box);
    edit->setFont(WindowFont(19));
    SetColours(*edit, kPanel, kSilver);
    return edit;
}

ShapeWidget* AddShape(QWidget* parent, const char* name, ShapeWidget::Corners corners,
                      const QColor& fill, const QColor& outline, int outlineWidth,
                      const QRect& box) {
    auto* shape = Named(new ShapeWidget(corners, fill, outline, outlineWidth, parent), name);
    shape->setGeometry(box);
    return shape;
}

// Places pads 1 to 16 in two rows of eight, 72 pixels apart. Control 11 gives column (11 - 1) % 8
// = 2, so left is 24 + 144 = 168, and top is 474 because it is above 8.
QRect PadPictureBox(int control) {
    const int column = (control - 1) % 8;
    const int top = control <= 8 ? 394 : 474;
    return {24 + 72 * column, top, 70, 70};
}

// The clickable part of a pad: the same grid as PadPictureBox, moved in by 9 pixels across and 8
// down, and 52 pixels square. For control 11 it starts at 177, 482. Change both functions
// together, or clicks drift away from the pictures.
QRect PadTargetBox(int control) {
    const int column = (control - 1) % 8;
    const int top = control <= 8 ? 402 : 482;
    return {33 + 72 * column, top, 52, 52};
}

// Control 18 stands at left 200 and each following one 112 pixels further right, so 19 is at 312.
// KnobTargetBox uses the same base and step and must keep matching.
QRect KnobPictureBox(int control) {
    return {200 + 112 * (control - 18), 322, 75, 65};
}
QRect KnobTargetBox(int control) {
    return {203 + 112 * (control - 18), 325, 70, 62};
}
const QRect kSliderPictureBox(32, 330, 129, 47);
const QRect kSliderTargetBox(33, 330, 128, 47);

// Whatever is neither pad nor knob falls through to the slider's box, so a number out of range is
// not rejected here. TargetBox decides in the same way.
QRect PictureBox(int control) {
    if (IsPad(control)) return PadPictureBox(control);
    if (IsKnob(control)) return KnobPictureBox(control);
    return kSliderPictureBox;
}

QRect TargetBox(int control) {
    if (IsPad(control)) return PadTargetBox(control);
    if (IsKnob(control)) return KnobTargetBox(control);
    return kSliderTargetBox;
}

// Creates one picture of a control. The number handed to it restarts at 1 for each bank of pads,
// so controls 1 and 9 both get 1; knobs count from 1 starting at kFirstKnobControl, and the slider
// gets 0.
ControlPicture* AddPicture(QWidget* parent, const char* prefix, int control, const QColor& colour) {
    ControlPicture::Kind kind = ControlPicture::Kind::Slider;
    int number = 0;
    if (IsPad(control)) {
        kind = ControlPicture::Kind::Pad;
        number = (control - 1) % 8 + 1;
    } else if (IsKnob(control)) {
        kind = ControlPicture::Kind::Knob;
        number = control - kFirstKnobControl + 1;
    }
    auto* picture = new ControlPicture(kind, number, colour, parent);
    // The name uses the control number, not the number within the bank, so it stays unique for
    // each prefix: control 9 becomes ImgbData9 and ImgData9.
    picture->setObjectName(QString::fromLatin1(prefix) + QString::number(control));
    picture->setGeometry(PictureBox(control));
    return picture;
}

// One command: a framed shape and the caption label laid over it. The label box is inset; for NEW
// it starts one pixel in from the left and top and ends one pixel short of the right, so the
// outline stays visible there.
struct CommandLook {
    const char* shapeName;
    QRect shapeBox;
    const char* labelName;
    QRect labelBox;
    const char* caption;
    int textSize;
    bool centredVertically;
};

// BuildCommandLabels walks this table from top to bottom, so the order here is also the creation
// order.
const std::array<CommandLook, 7> kCommandLooks = {{
    {"ShNEW", {13, 143, 220, 35}, "BtnNEW", {14, 144, 218, 32}, "NEW", 29, false},
    {"ShPOEN", {269, 142, 220, 35}, "BtnOpen", {270, 143, 218, 32}, "OPEN", 29, false},
    {"ShRESET", {13, 192, 105, 35}, "BtnReset", {14, 193, 103, 32}, "RESET", 24, true},
    {"ShEXPORT", {128, 192, 106, 35}, "BtnExport", {130, 193, 103, 32}, "EXPORT", 24, true},
    {"ShSAVE", {269, 192, 220, 35}, "BtnSave", {270, 193, 218, 32}, "SAVE", 29, false},
    {"ShSyncPC", {13, 243, 220, 35}, "BtnSyncPc", {14, 244, 218, 32}, "SYNC TO PC", 29, false},
    {"ShSyncFW", {269, 243, 220, 35}, "BtnSyncFw", {270, 247, 218, 32}, "SYNC TO FW", 29, false},
}};

// The caption has only a point and no size, because AddLabel fits it to its text. The selected
// value is a zero-based index into the setting's items.
struct GlobalBoxPlace {
    const char* boxName;
    QRect box;
    const char* captionName;
    QPoint captionAt;
    int selected;
};

// In the order of kGlobalSettingLists: ARP MODE, ARP TIME, ARP OCTAVE, SCALE, VELOCITY,
// PAD MODE, BEAT TYPE, KEY CHANNEL.
const std::array<GlobalBoxPlace, 8> kGlobalBoxPlaces = {{
    {"CmbARPMode", {551, 141, 122, 29}, "Label2", {680, 144}, 0},
    {"CmbARPTime", {831, 141, 90, 29}, "Label9", {928, 144}, 2},
    {"CmbARPOctave", {831, 181, 90, 29}, "Label11", {928, 184}, 1},
    {"CmbScale", {551, 181, 122, 29}, "Label10", {680, 184}, 0},
    {"CmbVelocity", {551, 221, 122, 29}, "Label5", {680, 224}, 1},
    {"CmbPadMode", {831, 221, 90, 29}, "Label3", {928, 224}, 0},
    {"CmbBeat", {551, 261, 122, 29}, "Label7", {680, 264}, 3},
    {"CmbKeyChannel", {831, 261, 90, 29}, "Label4", {928, 265}, 0},
}};

// These looks copy colours defined further up. Objects in one source file are initialised from top
// to bottom, so both must stay below kSilver and kPanel.
const LabelLook kSilverCaption{kSilver, 19, std::nullopt};
const LabelLook kHeading{kPanel, 32, kSilver, Qt::AlignCenter};

}  // namespace

// Builds the window from back to front. Size, font and colours come first, then the visible parts,
// the hidden widgets and the timers, and at the end the window is placed on the screen. Moving a
// builder can change which widget covers another.
void TForm1::BuildLayout() {
    setObjectName(QStringLiteral("Form1"));
    resize(kClientWidth, kClientHeight);
    setFont(WindowFont(11));
    // Must run before any builder: SetColours reads the window's background for each child, and a
    // child made earlier would copy the old one.
    SetColours(*this, kBlack, kWindow);
    setWindowOpacity(kWindowOpacity);

    BuildHeadings();
    BuildCommandLabels();
    BuildGlobalBoxes();
    BuildParameterArea();
    BuildMonitorAndConnection();
    BuildHiddenBoxes();
    BuildControlPictures();
    BuildPortLists();
    BuildHiddenWidgets();
    BuildTimers();
    CentreOnScreen();
}

void TForm1::BuildHeadings() {
    AddLabel(this, "Label6", QStringLiteral("Orvane Tavrix-Q7 MIDI Editor"), {32, 16, 857, 65},
             {kWhite, 48, std::nullopt});
    lbProFile_ =
        AddLabel(this, "LbProFile", QStringLiteral("PROFILE"), {16, 83, 473, 38}, kHeading);
    AddLabel(this, "Label1", QStringLiteral("GLOBAL"), {552, 83, 505, 38}, kHeading);
    AddLabel(this, "LbPARAMETER", QStringLiteral("PARAMETER"), {640, 331, 417, 35},
             {kPanel, 29, kSilver, Qt::AlignCenter});
    AddLabel(this, "LbBar1", QString(), {0, 312, 1073, 3}, {kSilver, 11, kSilver});
    AddLabel(this, "LbBar2", QString(), {520, 83, 3, 230}, {kSilver, 11, kSilver});
}

void TForm1::BuildCommandLabels() {
    for (const CommandLook& look : kCommandLooks) {
        // The shape is created before its label so that the label lies in front of it.
        AddShape(this, look.shapeName, ShapeWidget::Corners::Square, kPanel, kSilver, 1,
                 look.shapeBox);
        auto* label =
            Named(new CommandLabel(QString::fromLatin1(look.caption), this), look.labelName);
        label->setGeometry(look.labelBox);
        label->setFont(WindowFont(look.textSize));
        SetColours(*label, kSilver, kPanel);
        label->setAlignment(Qt::AlignHCenter |
                            (look.centredVertically ? Qt::AlignVCenter : Qt::AlignTop));
    }
    proBarToPC_ = Named(new QProgressBar(this), "ProBarToPC");
    proBarToPC_->setGeometry(13, 277, 220, 16);
    proBarToFW_ = Named(new QProgressBar(this), "ProBarToFW");
    proBarToFW_->setGeometry(269, 277, 220, 16);
    for (QProgressBar* bar : {proBarToPC_, proBarToFW_}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
}

void TForm1::BuildGlobalBoxes() {
    for (std::size_t i = 0; i < kGlobalBoxPlaces.size(); ++i) {
        // List, place and box are matched by index alone. Entry 1, for example, puts the second
        // setting list into CmbARPTime with index 2 selected. Reordering one table without the
        // other would show a setting's items under the wrong box name.
        const GlobalSettingList& setting = kGlobalSettingLists[i];
        const GlobalBoxPlace& place = kGlobalBoxPlaces[i];
        globalBoxes_[i] =
            AddComboBox(this, place.boxName, place.box, Items(setting.items), place.selected, 21);
        // QSize() is an invalid size, which makes AddLabel fit the caption to its text.
        AddLabel(this, place.captionName, Text(setting.caption), QRect(place.captionAt, QSize()),
                 kSilverCaption);
    }
}

void TForm1::BuildParameterArea() {
    btnParaName_ = AddLabel(this, "BtnParaName", QString(), {640, 381, 201, 27},
                            {kPanel, 24, kSilver, Qt::AlignCenter});
    edtNameEditor_ = AddEditBox(this, "EdtNameEditor", {880, 381, 177, 27}, Text(kNoName));
    edtValue_ = AddEditBox(this, "EdtValue", {640, 419, 43, 26}, QStringLiteral("1"));
    // The window's eventFilter sees the events of this box before the box does, and can hold them
    // back.
    edtValue_->installEventFilter(this);
    AddLabel(this, "LbVALUE", QStringLiteral("VALUE"), {688, 422, 73, 27}, kSilverCaption);
    cmbChannel_ = AddComboBox(this, "CmbChannel", {879, 421, 90, 26}, Items(kChannelItems), 0, 19);
    lbChannel_ =
        AddLabel(this, "LbCHANNEL", QStringLiteral("CHANNEL"), {976, 425, 105, 27}, kSilverCaption);
    // The type list starts out as the slider's, with index 4 selected, so that list needs at least
    // five entries for the selection to take effect.
    cmbDataType_ = AddComboBox(this, "CmbDataType", {639, 461, 178, 27},
                               Items(TypeListFor(kSliderControl)), 4, 19);
    lbType_ = AddLabel(this, "LbType", QStringLiteral("TYPE"), {821, 465, 60, 27}, kSilverCaption);
}

// Stacks the control area in layers: black pictures, then the red ones at the same boxes, then the
// click targets. Each bank's frame goes in just before the black pictures of its pads.
void TForm1::BuildControlPictures() {
    for (int control = kSliderControl; control <= kControlCount; ++control) {
        AddPicture(this, "ImgbData", control, kBlack);
    }
    // The frame is filled with the window colour, so pads created before it would be covered. It
    // spans 19 to 625 across, around pad pictures that run from 24 to 598.
    AddShape(this, "Shape1", ShapeWidget::Corners::Rounded, kWindow, kBankA, 3, {19, 391, 606, 76});
    for (int control = 1; control <= 8; ++control) {
        AddPicture(this, "ImgbData", control, kBlack);
    }
    AddShape(this, "Shape2", ShapeWidget::Corners::Rounded, kWindow, kBankB, 3, {19, 471, 606, 76});
    for (int control = 9; control <= kPadCount; ++control) {
        AddPicture(this, "ImgbData", control, kBlack);
    }
    AddLabel(this, "Label14", QStringLiteral("A"), {600, 416, 25, 33}, {kBankA, 24, std::nullopt});
    AddLabel(this, "Label16", QStringLiteral("B"), {600, 496, 25, 33}, {kBankB, 24, std::nullopt});
    // The red pictures share their boxes with the black ones and come later, so they lie in front.
    for (int control = 1; control <= kControlCount; ++control) {
        AddPicture(this, "ImgData", control, kRed);
    }
    // The targets come after all pictures, frames and bank letters, which keeps them on top where
    // they receive the mouse.
    for (int control = 1; control <= kControlCount; ++control) {
        auto* target = new ClickTarget(control, this);
        target->setObjectName(QStringLiteral("mCode") + QString::number(control));
        target->setGeometry(TargetBox(control));
        // One handler serves all controls, and the tag sent with the signal tells it which one was
        // clicked. Passing the window as context ends the connection when the window is destroyed.
        connect(target, &ClickTarget::ClickedWithTag, this,
                [this](int tag) { RunHandler([this, tag] { mCode1Click(tag); }); });
    }
}

void TForm1::BuildMonitorAndConnection() {
    AddLabel(this, "LbVersions", QString(), {904, 17, 137, 27}, {kLime, 24, std::nullopt});
    AddLabel(this, "LbConnect", QStringLiteral("Disconnect"), {904, 41, 193, 27},
             {kRed, 24, std::nullopt});

    // The display frame comes first because the captions, values and format box below lie on top
    // of it.
    AddShape(this, "ShDisplay", ShapeWidget::Corners::Rounded, kDisplay, kSilver, 3,
             {640, 503, 417, 38});
    const LabelLook caption{kSilver, 16, std::nullopt};
    const LabelLook value{kBlack, 16, kSilver, Qt::AlignCenter};
    AddLabel(this, "Label13", QStringLiteral("STATUS:"), {645, 513, 0, 0}, caption);
    AddLabel(this, "Label15", QStringLiteral("DATA1:"), {765, 513, 0, 0}, caption);
    AddLabel(this, "Label17", QStringLiteral("DATA2:"), {877, 513, 0, 0}, caption);
    // The order is status, first data byte label, second data byte label; a braced list is
    // evaluated from left to right, so creation follows it too. Their boxes are fixed because the
    // texts start empty.
    monitorLabels_ = {AddLabel(this, "LbStatus", QString(), {717, 513, 30, 20}, value),
                      AddLabel(this, "LbData1", QString(), {824, 513, 30, 20}, value),
                      AddLabel(this, "LbData2", QString(), {935, 513, 30, 20}, value)};
    cmbDataDis_ = AddComboBox(this, "CmbDataDis", {983, 513, 66, 20},
                              {QStringLiteral("DEC"), QStringLiteral("HEX")}, 0, 16);
}

// Everything here starts at 1110 or further right, beyond the 1070-pixel client width. The lists
// are therefore out of sight at that size although they are not hidden.
void TForm1::BuildPortLists() {
    const LabelLook caption{kSilver, 13, std::nullopt};
    AddLabel(this, "LbInputD", QStringLiteral("Input Device:"), {1110, 192, 0, 0}, caption);
    Named(new QListWidget(this), "lbxInputDevices")->setGeometry(1111, 208, 256, 81);
    AddLabel(this, "LbOutputD", QStringLiteral("Output Device:"), {1110, 296, 0, 0}, caption);
    Named(new QListWidget(this), "lbxOutputDevices")->setGeometry(1112, 312, 255, 89);
}

// The hidden boxes whose values the rules read and write.
void TForm1::BuildHiddenBoxes() {
    cbEnable_ = Named(new QCheckBox(QStringLiteral("ENABLE"), this), "CbEnable");
    cbEnable_->setChecked(true);
    cmbControlMode_ = AddComboBox(this, "CmbControlMode", {0, 0, 100, 24},
                                  {QStringLiteral("Toggle"), QStringLiteral("Momentary")}, 0, 11);
    // An explicit hide is remembered: showing the window later shows its other children but leaves
    // these two hidden. Their values can still be read and set.
    cbEnable_->hide();
    cmbControlMode_->hide();
}

void TForm1::BuildHiddenWidgets() {
    const LabelLook plain{kBlack, 11, std::nullopt};
    auto* selfSave = Named(new QPushButton(QStringLiteral("Save"), this), "BtselfSave");
    // Hiding the button does not cut this connection; calling its click() from code still emits
    // the signal.
    connect(selfSave, &QPushButton::clicked, this, Guarded([this] { BtselfSaveClick(); }));
    // The element type is written out because the list mixes line edits, buttons and labels, from
    // which no common type could be deduced. The labels get an empty box and so are fitted to
    // their text at 0, 0.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             Named(new QLineEdit(this), "Edit1"),
             Named(new QPushButton(QStringLiteral("Button1"), this), "Button1"),
             Named(new QPushButton(QStringLiteral("Button2"), this), "Button2"), selfSave,
             AddLabel(this, "LbENABLE", QStringLiteral("ENABLE"), {}, plain),
             AddLabel(this, "Label12", QStringLiteral("BUTTON"), {}, plain),
             AddLabel(this, "Label31", QString(), {}, plain),
             AddLabel(this, "LbUSBNum", QString(), {}, plain)}) {
        widget->hide();
    }
}

void TForm1::BuildTimers() {
    struct TimerLook {
        const char* name;
        int intervalMs;
        bool running;
    };
    constexpr std::array<TimerLook, 4> kTimers = {{{"Timer3", 300, false},
                                                   {"TimerSyncFW", 100, false},
                                                   {"TimerSyncPC", 100, false},
                                                   {"TimerCheckUSB", 1000, true}}};
    // The window owns the timers. All get their interval here, but only TimerCheckUSB starts, with
    // its first timeout due after about a second and only once the event loop runs.
    for (const TimerLook& look : kTimers) {
        auto* timer = Named(new QTimer(this), look.name);
        timer->setInterval(look.intervalMs);
        if (look.running) timer->start();
    }
    // Looked up by the names given in the loop above, so the strings in both places must stay the
    // same.
    timerSyncFW_ = &Child<QTimer>("TimerSyncFW");
    timerSyncPC_ = &Child<QTimer>("TimerSyncPC");
}

// Centres the window in the part of the primary screen that panels and taskbars leave free. With
// 1920 by 1040 pixels available from 0, 0, a window of 1070 by 562 goes to 425, 239.
void TForm1::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window keeps the position it has.
    if (screen == nullptr) return;
    // size() leaves out the title bar and borders, so it is the client area's size that is
    // centred. The window must have its final size by now.
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

}  // namespace tavrix
