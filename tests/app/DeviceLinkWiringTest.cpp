// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QListWidget>
#include <QTimer>

#include "model/UserTexts.h"
#include "tests/app/DeviceScenarios.h"
#include "tests/app/EditorCompositionFixture.h"

namespace tavrix {
namespace {

// Checks how the editor's window and its MIDI link behave together on the virtual system. The
// shared scenarios come in through OnTheVirtualSystem, which is fixture and DeviceRig at once:
// each row of the scenario table gets a fresh instance, and its function drives the editor through
// that rig. The other tests use the fixture directly for the port lists, a start delayed until the
// first paint, and an input port that disappears.
const QColor kRed(0xFF, 0x00, 0x00);

using DeviceLinkWiringTest = EditorCompositionFixture;

// The scenarios on the virtual system, with the built-in virtual device.
class OnTheVirtualSystem : public EditorCompositionFixture,
                           public DeviceRig,
                           public ::testing::WithParamInterface<DeviceScenario> {
  protected:
    // The base class must be named: this override hides the fixture's method, so an unqualified
    // call would call itself without end. The reference the fixture returns is dropped.
    void StartConnected() override { EditorCompositionFixture::StartConnected(); }
    TForm1& Window() override { return EditorCompositionFixture::Window(); }
    ScriptedToolkitServices& Boxes() override { return services_; }
    // 105 is major 1, minor 5 in the rig's encoding; the discovery scenario builds the text it
    // expects in LbVersions from it.
    int FirmwareVersion() const override { return 105; }
    ParameterBlock DeviceBlock() override { return Device().Block(); }
    void HitPad(int pad, uint8_t velocity) override { Device().PlayControl(pad, velocity); }
    void SilenceDevice() override { Device().SetSilent(true); }
    std::vector<DeviceRig::Bytes> SynthesizerMessages() override {
        return EditorCompositionFixture::SynthesizerMessages();
    }
};

TEST_P(OnTheVirtualSystem, Scenario) {
    // A failed ASSERT only returns from the scenario's function, so code added after this call
    // would still run.
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(DeviceScenarios, OnTheVirtualSystem, ::testing::ValuesIn(kDeviceScenarios),
                         DeviceScenarioName);

std::vector<std::pair<QString, bool>> Items(const QListWidget& list) {
    std::vector<std::pair<QString, bool>> items;
    items.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        items.emplace_back(list.item(i)->text(), list.item(i)->checkState() == Qt::Checked);
    }
    return items;
}

// The virtual system's ports, as the lists show them, and its name in the caption.
TEST_F(DeviceLinkWiringTest, StartUpListsTheVirtualPortsAndNamesTheSystemInTheCaption) {
    StartConnected();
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
    // One pass of the event loop with the window still hidden must not create the link; this tells
    // waiting for the paint from merely waiting a turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor_->Link(), nullptr) << "nothing starts before the window is painted";

    Window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_->Link() != nullptr; }, kPatienceMs));
    EXPECT_EQ(W<QListWidget>("lbxInputDevices").count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Connect"; }, kPatienceMs));
    EXPECT_TRUE(services_.errors.empty());
}

TEST_F(DeviceLinkWiringTest, LostDeviceShowsDisconnectAndRefusesSyncToPc) {
    StartConnected();

    Midi().RemoveInputPort(Device().InputPortId());

    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Disconnect"; }, kPatienceMs));
    EXPECT_EQ(TextColour("LbConnect"), kRed);
    EXPECT_EQ(Text("LbVersions"), "");
    EXPECT_FALSE(W<QTimer>("TimerCheckUSB").isActive());

    Click("BtnSyncPc");
    // The click has no scripted answer: the refusal must come before the yes/no question, which
    // the empty list of questions confirms.
    EXPECT_EQ(services_.informationTexts, std::vector<std::string>{kDisconnectedText});
    EXPECT_TRUE(services_.questions.empty());
    EXPECT_FALSE(W<QTimer>("TimerSyncPC").isActive());
}

}  // namespace
}  // namespace tavrix
