// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "device/DeviceConnection.h"
#include "device/ParameterBlock.h"
#include "device/SysExCodec.h"
#include "device/VirtualTavrixQ7.h"
#include "model/ResetPara.h"
#include "model/UserTexts.h"
#include "tests/ui/ScriptedToolkitServices.h"
#include "ui/TForm1.h"

namespace tavrix {

// What the scenarios below do to the device and see of it on one MIDI system: the built-in
// virtual device on the virtual system (app_tests), or the simulator program over a JACK server
// (e2e_tests). The editor is the program's own composition in both.
class DeviceRig {
  public:
    using Bytes = std::vector<uint8_t>;

    virtual ~DeviceRig() = default;

    // Starts the editor with the device plugged in; waits until the window shows "Connect".
    virtual void StartConnected() = 0;
    virtual TForm1& Window() = 0;
    virtual ScriptedToolkitServices& Boxes() = 0;

    // The firmware version the device answers with, as 100 * major + minor.
    virtual int FirmwareVersion() const = 0;
    // The block the device holds, once it has acknowledged every dump the editor sent it.
    virtual ParameterBlock DeviceBlock() = 0;
    // The user hits pad (1..16: A1..A8, B1..B8) with velocity.
    virtual void HitPad(int pad, uint8_t velocity) = 0;
    // From now on the device answers nothing but identity requests.
    virtual void SilenceDevice() = 0;
    // What the editor sent to the synthesizer's port, message by message.
    virtual std::vector<Bytes> SynthesizerMessages() = 0;
};

namespace scenario {

// Bounds a wait for an event over MIDI and the window's timers; asserts no timing.
inline constexpr int kPatienceMs = 15000;

inline const QColor kLime(0x00, 0xFF, 0x00);

template <class T>
T& W(DeviceRig& rig, const char* name) {
    return rig.Window().Child<T>(name);
}
inline QString Text(DeviceRig& rig, const char* label) {
    return W<QLabel>(rig, label).text();
}
inline void Click(DeviceRig& rig, const char* label) {
    QTest::mouseClick(&W<QWidget>(rig, label), Qt::LeftButton);
}
inline void AnswerYesAndClick(DeviceRig& rig, const char* label) {
    rig.Boxes().yesNoAnswers.push_back(true);
    Click(rig, label);
}
inline std::ptrdiff_t Shown(DeviceRig& rig, const std::string& text) {
    const std::vector<std::string>& texts = rig.Boxes().informationTexts;
    return std::count(texts.begin(), texts.end(), text);
}
inline bool WaitForInformation(DeviceRig& rig, const std::string& text) {
    return QTest::qWaitFor([&] { return Shown(rig, text) > 0; }, kPatienceMs);
}
// Selects control and types value into the value box, as the user does.
inline void EnterValue(DeviceRig& rig, int control, const char* value) {
    Click(rig, ("mCode" + std::to_string(control)).c_str());
    QLineEdit& box = W<QLineEdit>(rig, "EdtValue");
    box.selectAll();
    QTest::keyClicks(&box, value);
}
// Counts the ticks of a watcher timer from start until it stops.
inline int TicksUntilStopped(DeviceRig& rig, const char* timerName,
                             const std::function<void()>& start) {
    QTimer& timer = W<QTimer>(rig, timerName);
    int ticks = 0;
    const auto counting = QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    start();
    EXPECT_TRUE(timer.isActive()) << timerName;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, kPatienceMs)) << timerName;
    QTest::qWait(300);  // a tick after the stop would be a fault: give it the chance
    QObject::disconnect(counting);
    return ticks;
}

inline void DiscoveryShowsConnectAndTheDevicesFirmwareVersion(DeviceRig& rig) {
    rig.StartConnected();
    EXPECT_EQ(W<QLabel>(rig, "LbConnect").palette().color(QPalette::WindowText), kLime);
    const QString expected = QString::fromStdString(
        FirmwareVersionText(rig.FirmwareVersion(), LocaleDecimalSeparator()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(rig, "LbVersions") == expected; }, kPatienceMs))
        << Text(rig, "LbVersions").toStdString();
    EXPECT_FALSE(W<QTimer>(rig, "Timer3").isActive());
    EXPECT_TRUE(rig.Boxes().errors.empty());
}

inline void SyncToFwPutsTheWindowsEditsOnTheDevice(DeviceRig& rig) {
    rig.StartConnected();
    EnterValue(rig, 19, "99");  // knob 2
    W<QComboBox>(rig, "CmbARPMode").setCurrentIndex(2);
    AnswerYesAndClick(rig, "BtnSyncFw");
    ASSERT_TRUE(WaitForInformation(rig, kSyncToDeviceSuccess));
    EXPECT_EQ(rig.Window().Table()[19].Value, 99);
    const ParameterBlock onDevice = rig.DeviceBlock();
    EXPECT_EQ(onDevice, ParameterBlockFromTable(rig.Window().Table()));
    EXPECT_EQ(onDevice.bytes[22], 99);  // knob 2's value in the block
    EXPECT_EQ(Shown(rig, kSyncToDeviceSuccess), 1);
    EXPECT_EQ(W<QProgressBar>(rig, "ProBarToFW").value(), 0);
    EXPECT_FALSE(W<QTimer>(rig, "TimerSyncFW").isActive());
    // Its save leaves the preset file holding the table, and its commit is one step.
    EXPECT_FALSE(rig.Window().isWindowModified());
    rig.Window().UndoStep();
    EXPECT_EQ(rig.Window().Table()[19].Value, 13);
    EXPECT_TRUE(rig.Window().isWindowModified());
}

// The device is given a table by SYNC TO FW; the editor's table is changed behind it and SYNC TO
// PC brings the device's back, into the table and the widgets.
inline void SyncToPcBringsTheDevicesTableIntoTheWindow(DeviceRig& rig) {
    rig.StartConnected();
    EnterValue(rig, 19, "99");
    W<QComboBox>(rig, "CmbARPMode").setCurrentIndex(3);
    AnswerYesAndClick(rig, "BtnSyncFw");
    ASSERT_TRUE(WaitForInformation(rig, kSyncToDeviceSuccess));
    const ParameterBlock onDevice = ParameterBlockFromTable(rig.Window().Table());
    rig.Window().Table()[19].Value = 5;
    rig.Window().Table()[3].Value = 77;
    GlobalSettingsOf(rig.Window().Table()).ARPMode = 1;
    rig.Window().RegainData();
    ASSERT_EQ(W<QLineEdit>(rig, "EdtValue").text(), "5");

    AnswerYesAndClick(rig, "BtnSyncPc");
    ASSERT_TRUE(WaitForInformation(rig, kSyncToEditorSuccess));
    EXPECT_EQ(ParameterBlockFromTable(rig.Window().Table()), onDevice);
    EXPECT_EQ(W<QLineEdit>(rig, "EdtValue").text(), "99");  // knob 2 is still selected
    EXPECT_EQ(W<QComboBox>(rig, "CmbARPMode").currentIndex(), 3);
    EXPECT_EQ(W<QProgressBar>(rig, "ProBarToPC").value(), 0);

    // The dump is one step of the history; the preset file holds what SYNC TO FW saved, which
    // is what the device sent back.
    EXPECT_FALSE(rig.Window().isWindowModified());
    rig.Window().UndoStep();
    EXPECT_EQ(W<QLineEdit>(rig, "EdtValue").text(), "5");
    EXPECT_EQ(rig.Window().Table()[3].Value, 77);
    EXPECT_TRUE(rig.Window().isWindowModified());
}

// The device holds the window's edits (SYNC TO FW); RESET replaces them there and in the window
// by the factory table.
inline void ResetSendsTheFactoryDumpToTheDevice(DeviceRig& rig) {
    rig.StartConnected();
    EnterValue(rig, 3, "90");
    AnswerYesAndClick(rig, "BtnSyncFw");
    ASSERT_TRUE(WaitForInformation(rig, kSyncToDeviceSuccess));
    ASSERT_NE(rig.DeviceBlock(), FactoryParameterBlock());

    AnswerYesAndClick(rig, "BtnReset");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Shown(rig, kSyncToDeviceSuccess) == 2; }, kPatienceMs));
    EXPECT_EQ(rig.DeviceBlock(), FactoryParameterBlock());
    EXPECT_EQ(ParameterBlockFromTable(rig.Window().Table()), FactoryParameterBlock());
    ParaTable factory;
    ResetParaTable(factory);
    EXPECT_EQ(W<QLineEdit>(rig, "EdtValue").text(), QString::number(factory[3].Value));
}

// Pad A3 plays note 32 in the factory table: note on, then note off. The synthesizer gets both
// unchanged; the monitor shows the last, in decimal and then in hexadecimal.
inline void PadHitShowsInTheMonitorAndSoundsOnTheSynthesizer(DeviceRig& rig) {
    rig.StartConnected();
    EXPECT_TRUE(rig.SynthesizerMessages().empty());
    rig.HitPad(3, 100);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return rig.SynthesizerMessages().size() >= 2; }, kPatienceMs));
    using Bytes = DeviceRig::Bytes;
    EXPECT_EQ(rig.SynthesizerMessages(), (std::vector<Bytes>{{0x90, 32, 100}, {0x80, 32, 0}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(rig, "LbStatus") == "128"; }, kPatienceMs));
    EXPECT_EQ(Text(rig, "LbData1"), "32");
    EXPECT_EQ(Text(rig, "LbData2"), "0");

    QComboBox& base = W<QComboBox>(rig, "CmbDataDis");
    base.setFocus();
    QTest::keyClick(&base, Qt::Key_Down);  // picks "HEX", as the user would
    EXPECT_EQ(base.currentText(), "HEX");
    EXPECT_EQ(Text(rig, "LbStatus"), "80");
    EXPECT_EQ(Text(rig, "LbData1"), "20");
    EXPECT_EQ(Text(rig, "LbData2"), "00");
}

// Following the device is off at start; once on, a pad the user hits is selected as a click
// selects it.
inline void FollowingTheDeviceSelectsThePadItPlays(DeviceRig& rig) {
    rig.StartConnected();
    rig.HitPad(3, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(rig, "LbData1") == "32"; }, kPatienceMs));
    EXPECT_EQ(rig.Window().CurrentControl(), kSliderControl);

    rig.Window().SetFollowDevice(true);
    rig.HitPad(13, 100);  // B5
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Window().CurrentControl() == 13; }, kPatienceMs));
    EXPECT_EQ(Text(rig, "BtnParaName"), "B|PAD5");
    EXPECT_FALSE(W<QWidget>(rig, "ImgData13").isHidden());
}

inline void SilentDeviceGetsTheNoAnswerBoxesAndTheWatchersStopAfterElevenTicks(DeviceRig& rig) {
    rig.StartConnected();
    rig.SilenceDevice();
    EXPECT_EQ(TicksUntilStopped(rig, "TimerSyncFW", [&] { AnswerYesAndClick(rig, "BtnSyncFw"); }),
              11);
    EXPECT_EQ(TicksUntilStopped(rig, "TimerSyncPC", [&] { AnswerYesAndClick(rig, "BtnSyncPc"); }),
              11);
    EXPECT_EQ(rig.Boxes().informationTexts,
              (std::vector<std::string>{kDeviceSilentText, kDeviceSilentOnReadText}));
}

}  // namespace scenario

// The scenarios every MIDI system runs, each in a fresh editor and device.
struct DeviceScenario {
    const char* name;
    void (*run)(DeviceRig& rig);
};

inline const DeviceScenario kDeviceScenarios[] = {
    {"DiscoveryShowsConnectAndTheDevicesFirmwareVersion",
     &scenario::DiscoveryShowsConnectAndTheDevicesFirmwareVersion},
    {"SyncToFwPutsTheWindowsEditsOnTheDevice", &scenario::SyncToFwPutsTheWindowsEditsOnTheDevice},
    {"SyncToPcBringsTheDevicesTableIntoTheWindow",
     &scenario::SyncToPcBringsTheDevicesTableIntoTheWindow},
    {"ResetSendsTheFactoryDumpToTheDevice", &scenario::ResetSendsTheFactoryDumpToTheDevice},
    {"PadHitShowsInTheMonitorAndSoundsOnTheSynthesizer",
     &scenario::PadHitShowsInTheMonitorAndSoundsOnTheSynthesizer},
    {"FollowingTheDeviceSelectsThePadItPlays", &scenario::FollowingTheDeviceSelectsThePadItPlays},
    {"SilentDeviceGetsTheNoAnswerBoxesAndTheWatchersStopAfterElevenTicks",
     &scenario::SilentDeviceGetsTheNoAnswerBoxesAndTheWatchersStopAfterElevenTicks},
};

// GoogleTest names a scenario by its name, in test names and messages alike.
inline void PrintTo(const DeviceScenario& printed, std::ostream* out) {
    *out << printed.name;
}
inline std::string DeviceScenarioName(const ::testing::TestParamInfo<DeviceScenario>& info) {
    return info.param.name;
}

}  // namespace tavrix
