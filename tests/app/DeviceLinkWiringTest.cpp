// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include "device/ParameterBlock.h"
#include "device/VirtualTavrixQ7.h"
#include "model/ResetPara.h"
#include "model/UserTexts.h"
#include "tests/app/EditorCompositionFixture.h"

namespace tavrix {
namespace {

const QColor kLime(0x00, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

using DeviceLinkWiringTest = EditorCompositionFixture;

std::vector<std::pair<QString, bool>> Items(const QListWidget& list) {
    std::vector<std::pair<QString, bool>> items;
    items.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        items.emplace_back(list.item(i)->text(), list.item(i)->checkState() == Qt::Checked);
    }
    return items;
}

TEST_F(DeviceLinkWiringTest, StartUpFindsTheVirtualDeviceAndShowsItsFirmware) {
    StartConnected();
    EXPECT_EQ(Text("LbConnect"), "Connect");
    EXPECT_EQ(TextColour("LbConnect"), kLime);
    EXPECT_EQ(Text("LbVersions"), "FW: V1.05");
    EXPECT_FALSE(W<QTimer>("Timer3").isActive());
    EXPECT_TRUE(W<QTimer>("TimerCheckUSB").isActive());
    EXPECT_EQ(Window().windowTitle(),
              QString::fromUtf8("Tavrix-Q7 MIDI Editor V0.2[*] — virtual device"));

    using Item = std::pair<QString, bool>;
    EXPECT_EQ(Items(W<QListWidget>("lbxInputDevices")), (std::vector<Item>{{"Tavrix-Q7", true}}));
    EXPECT_EQ(Items(W<QListWidget>("lbxOutputDevices")),
              (std::vector<Item>{{"FLUID Synth (virtual)", true}, {"Tavrix-Q7", true}}));
    EXPECT_EQ(Text("LbUSBNum"), "1");
    EXPECT_TRUE(services_.errors.empty());
}

// As the program starts it: the window is painted first; the MIDI system and discovery start
// one turn of the event loop after that, and then find the device as before.
TEST_F(DeviceLinkWiringTest, StartedAfterTheFirstPaintTheLinkFindsTheDeviceThen) {
    Start({}, EditorComposition::LinkStart::AfterFirstPaint);
    EXPECT_EQ(editor_->Link(), nullptr);
    EXPECT_EQ(W<QListWidget>("lbxInputDevices").count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor_->Link(), nullptr) << "nothing starts before the window is painted";

    Window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_->Link() != nullptr; }, kPatienceMs));
    EXPECT_EQ(W<QListWidget>("lbxInputDevices").count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Connect"; }, kPatienceMs));
    EXPECT_TRUE(services_.errors.empty());
}

TEST_F(DeviceLinkWiringTest, SyncToFwPutsTheWindowsEditsOnTheDevice) {
    StartConnected();
    W<QLineEdit>("EdtValue").setText("99");
    W<QComboBox>("CmbARPMode").setCurrentIndex(2);

    AnswerAndClick(true, "BtnSyncFw");

    ASSERT_TRUE(WaitForInformation(kSyncToDeviceSuccess));
    EXPECT_EQ(Window().Table()[kSliderControl].Value, 99);
    EXPECT_EQ(Device().Block(), ParameterBlockFromTable(Window().Table()));
    EXPECT_EQ(Device().Block().bytes[16], 99);  // the slider's value, first after the pads
    EXPECT_EQ(W<QProgressBar>("ProBarToFW").value(), 0);
    EXPECT_FALSE(W<QTimer>("TimerSyncFW").isActive());
    // Its save leaves the preset file holding the table, and its commit is one step.
    EXPECT_FALSE(Window().isWindowModified());
    Window().UndoStep();
    EXPECT_EQ(Window().Table()[kSliderControl].Value, 7);
    EXPECT_TRUE(Window().isWindowModified());
}

TEST_F(DeviceLinkWiringTest, SyncToPcShowsTheDevicesTableInTheWindow) {
    StartConnected();
    ParaTable onDevice = Window().Table();
    onDevice[kSliderControl].Value = 42;
    onDevice[kSliderControl].Channel = 5;
    GlobalSettingsOf(onDevice).ARPMode = 3;
    Device().SetBlock(ParameterBlockFromTable(onDevice));

    AnswerAndClick(true, "BtnSyncPc");

    ASSERT_TRUE(WaitForInformation(kSyncToEditorSuccess));
    EXPECT_EQ(ParameterBlockFromTable(Window().Table()), Device().Block());
    EXPECT_EQ(W<QLineEdit>("EdtValue").text(), "42");
    EXPECT_EQ(W<QComboBox>("CmbChannel").currentIndex(), 5);
    EXPECT_EQ(W<QComboBox>("CmbARPMode").currentIndex(), 3);
    EXPECT_EQ(W<QProgressBar>("ProBarToPC").value(), 0);

    // The dump is one step of the history, and it is not what the preset file holds.
    EXPECT_TRUE(Window().isWindowModified());
    const ParaTable dumped = Window().Table();
    Window().UndoStep();
    EXPECT_EQ(W<QLineEdit>("EdtValue").text(), "7");
    EXPECT_NE(Window().Table(), dumped);
    EXPECT_FALSE(Window().isWindowModified());
}

TEST_F(DeviceLinkWiringTest, ResetSendsTheFactoryDumpToTheDevice) {
    StartConnected();
    ParaTable changed = Window().Table();
    changed[3].Value = 77;
    Device().SetBlock(ParameterBlockFromTable(changed));

    AnswerAndClick(true, "BtnReset");

    ASSERT_TRUE(WaitForInformation(kSyncToDeviceSuccess));
    ParaTable factory;
    ResetParaTable(factory);
    EXPECT_EQ(Device().Block(), ParameterBlockFromTable(factory));
    EXPECT_EQ(Device().Block(), FactoryParameterBlock());
}

TEST_F(DeviceLinkWiringTest, PlayedPadShowsInTheMonitorAndSoundsOnTheSynthesizer) {
    StartConnected();
    ParameterBlock block = Device().Block();
    block.bytes[0] = 60;  // pad 1 plays note 60
    Device().SetBlock(block);

    Device().PlayControl(1, 100);

    // The pad sends note on, then note off; the strip shows the last message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbStatus") == "128"; }, kPatienceMs));
    EXPECT_EQ(Text("LbData1"), "60");
    EXPECT_EQ(Text("LbData2"), "0");
    EXPECT_EQ(SynthesizerMessages(), (std::vector<Bytes>{{0x90, 60, 100}, {0x80, 60, 0}}));

    QComboBox& base = W<QComboBox>("CmbDataDis");
    base.setFocus();
    QTest::keyClick(&base, Qt::Key_Down);  // picks "HEX", as the user would
    EXPECT_EQ(base.currentText(), "HEX");
    EXPECT_EQ(Text("LbStatus"), "80");
    EXPECT_EQ(Text("LbData1"), "3C");
    EXPECT_EQ(Text("LbData2"), "00");
}

TEST_F(DeviceLinkWiringTest, FollowingTheDeviceSelectsTheControlItPlays) {
    StartConnected();
    Device().PlayControl(3, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbData1") == "32"; }, kPatienceMs));
    EXPECT_EQ(Window().CurrentControl(), kSliderControl);  // off at start

    Window().SetFollowDevice(true);
    Device().PlayControl(3, 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window().CurrentControl() == 3; }, kPatienceMs));
    Device().PlayControl(19, 64);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window().CurrentControl() == 19; }, kPatienceMs));
    EXPECT_EQ(W<QLabel>("BtnParaName").text(), "Knob2");
}

TEST_F(DeviceLinkWiringTest, SilentDeviceGetsTheNoAnswerBoxesAndTheWatchersStop) {
    StartConnected();
    Device().SetSilent(true);

    AnswerAndClick(true, "BtnSyncFw");
    AnswerAndClick(true, "BtnSyncPc");
    EXPECT_TRUE(W<QTimer>("TimerSyncFW").isActive());
    EXPECT_TRUE(W<QTimer>("TimerSyncPC").isActive());

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !W<QTimer>("TimerSyncFW").isActive() && !W<QTimer>("TimerSyncPC").isActive();
        },
        kPatienceMs));
    EXPECT_EQ(Link().Sync().DeviceWatcher().Ticks(), 11);
    EXPECT_EQ(Link().Sync().EditorWatcher().Ticks(), 11);
    EXPECT_EQ(services_.informationTexts,
              (std::vector<std::string>{kDeviceSilentText, kDeviceSilentOnReadText}));
}

TEST_F(DeviceLinkWiringTest, LostDeviceShowsDisconnectAndRefusesSyncToPc) {
    StartConnected();

    Midi().RemoveInputPort(Device().InputPortId());

    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Disconnect"; }, kPatienceMs));
    EXPECT_EQ(TextColour("LbConnect"), kRed);
    EXPECT_EQ(Text("LbVersions"), "");
    EXPECT_FALSE(W<QTimer>("TimerCheckUSB").isActive());

    Click("BtnSyncPc");
    EXPECT_EQ(services_.informationTexts, std::vector<std::string>{kDisconnectedText});
    EXPECT_TRUE(services_.questions.empty());
    EXPECT_FALSE(W<QTimer>("TimerSyncPC").isActive());
}

}  // namespace
}  // namespace tavrix
