// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "midi/driver/MidiErrorText.h"
#include "model/UserTexts.h"
#include "presets/PresetFile.h"
#include "tests/app/EditorCompositionFixture.h"
#include "tests/midi/FailingMidiDriver.h"
#include "tests/support/ScopedEnvironmentVariable.h"

namespace tavrix {
namespace {

using CompositionFailureTest = EditorCompositionFixture;

// The MIDI system cannot be built: a choice that names nothing known, or a JACK system without
// a server. The one error box says why; the window still opens, and its device commands,
// timers and base selector work as for an absent device.
TEST_F(CompositionFailureTest, WithoutAMidiSystemTheErrorIsShownAndTheCommandsWorkOnNoDevice) {
    struct Case {
        DeviceSettings device;
        const char* shown;  // what the error box must name
    };
    const Case cases[] = {
        {{.midiBackend = "serial", .usbInventory = ""}, "serial"},
        {{.midiBackend = "virtual", .usbInventory = "maybe"}, "maybe"},
#ifndef _WIN32
        // The Windows program has no JACK system to fail.
        {{.midiBackend = "jack", .usbInventory = ""}, "JACK"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.midiBackend + ", " + c.device.usbInventory);
        configuration_.device = c.device;
        // libjack's own settings: a server that does not exist, and none started for the editor.
        const testing::ScopedEnvironmentVariable noServer("JACK_DEFAULT_SERVER",
                                                          "tavrix-no-such-server");
        const testing::ScopedEnvironmentVariable noServerStart("JACK_NO_START_SERVER", "1");
        services_ = ScriptedToolkitServices();

        Start();

        ASSERT_EQ(services_.errors.size(), 1u);
        EXPECT_NE(services_.errors[0].find(c.shown), std::string::npos) << services_.errors[0];
        ASSERT_NE(editor_->Link(), nullptr);
        EXPECT_FALSE(editor_->Link()->HasMidiSystem());
        EXPECT_EQ(Text("LbConnect"), "Disconnect");
        EXPECT_EQ(W<QListWidget>("lbxInputDevices").count(), 0);

        // SYNC TO FW asks in every connection state, commits, sends to no port and saves.
        W<QLineEdit>("EdtValue").setText("55");
        AnswerAndClick(true, "BtnSyncFw");
        EXPECT_EQ(services_.questions, std::vector<std::string>{kSyncToDeviceQuestion});
        EXPECT_EQ(Window().Table()[kSliderControl].Value, 55);
        ParaTable saved;
        LoadParaFromFile(folder_ + "customer.cus", saved);
        EXPECT_EQ(saved[kSliderControl].Value, 55);
        EXPECT_TRUE(W<QTimer>("TimerSyncFW").isActive());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !W<QTimer>("TimerSyncFW").isActive(); }, kPatienceMs));
        EXPECT_EQ(editor_->Link()->Sync().DeviceWatcher().Ticks(), 11);

        // The presence probe finds no input port 0: the device is gone, so SYNC TO PC and
        // RESET refuse with the disconnected text.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !W<QTimer>("TimerCheckUSB").isActive(); }, kPatienceMs));
        EXPECT_TRUE(editor_->Link()->Link().Disconnected.load());
        services_.questions.clear();
        Click("BtnSyncPc");
        Click("BtnReset");
        EXPECT_TRUE(services_.questions.empty());
        // SYNC TO FW's watcher gave up on the absent device and said so.
        EXPECT_EQ(
            services_.informationTexts,
            (std::vector<std::string>{kDeviceSilentText, kDisconnectedText, kDisconnectedText}));
        EXPECT_EQ(Window().Table()[kSliderControl].Value, 55);

        // The base selector shows the last message, none yet, in the chosen base.
        QComboBox& base = W<QComboBox>("CmbDataDis");
        base.setCurrentIndex(1);
        emit base.activated(1);
        EXPECT_EQ(Text("LbStatus"), "00");
        EXPECT_EQ(services_.errors.size(), 1u);

        editor_.reset();
        std::filesystem::remove(folder_ + "customer.cus");
    }
}

// The port lists are made input list first, then output list; when both cannot be made, the
// error box shows the input list's error.
TEST_F(CompositionFailureTest, ThePortListsAreMadeInputFirstAndItsErrorIsTheOneShown) {
    struct Case {
        bool fail;
        std::vector<std::string> errors;
    };
    const std::string inputError(*midi::MidiErrorText(midi::kMidiNoMemory));
    for (const Case& c : {Case{false, {}}, Case{true, {inputError}}}) {
        SCOPED_TRACE(c.fail);
        services_.errors.clear();
        std::vector<std::string> listsAsked;
        Start([&](midi::MidiDriver& system) {
            auto decorator = std::make_unique<midi::fakes::FailingMidiDriver>(system, &listsAsked);
            if (c.fail) {
                decorator->FailCall(midi::fakes::MidiCall::ListInputs, midi::kMidiNoMemory);
                decorator->FailCall(midi::fakes::MidiCall::ListOutputs, midi::kMidiNoDriver);
            }
            return decorator;
        });
        ASSERT_FALSE(listsAsked.empty());
        EXPECT_EQ(listsAsked.front(), "inputs");
        EXPECT_EQ(services_.errors, c.errors);
        ASSERT_NE(editor_->Link(), nullptr);
        EXPECT_EQ(editor_->Link()->HasMidiSystem(), !c.fail);
        editor_.reset();
    }
}

// The window's creation fails before discovery (the default preset file cannot be written):
// nothing is discovered, but the device commands are wired as after any creation.
TEST_F(CompositionFailureTest, CreationFailingBeforeDiscoveryLeavesTheCommandsWired) {
    std::filesystem::create_directory(folder_ + "customer.cus");

    Start();

    ASSERT_EQ(services_.errors.size(), 1u);
    ASSERT_NE(editor_->Link(), nullptr);
    EXPECT_EQ(W<QListWidget>("lbxInputDevices").count(), 0);
    EXPECT_FALSE(W<QTimer>("Timer3").isActive());
    EXPECT_EQ(Text("LbConnect"), "Disconnect");
    AnswerAndClick(false, "BtnSyncPc");
    EXPECT_EQ(services_.questions.size(), 1u);
    EXPECT_FALSE(W<QTimer>("TimerSyncPC").isActive());
}

// The destroy handler runs while the window and the link still exist: a port that cannot be
// closed shows its error in the error box, and the editor still goes.
TEST_F(CompositionFailureTest, ClosingAPortThatFailsShowsItsErrorOnDestruction) {
    Start([](midi::MidiDriver& system) {
        auto decorator = std::make_unique<midi::fakes::FailingMidiDriver>(system);
        decorator->FailCall(midi::fakes::MidiCall::CloseInput, midi::kMidiInvalidHandle);
        return decorator;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Connect"; }, kPatienceMs));
    ASSERT_TRUE(services_.errors.empty());

    editor_.reset();

    EXPECT_EQ(services_.errors, std::vector<std::string>{
                                    std::string(*midi::MidiErrorText(midi::kMidiInvalidHandle))});
}

// Closing while the device still sends: the ports close before the receiver and the monitor go,
// and display tasks still queued for the window are dropped with it.
TEST_F(CompositionFailureTest, ClosingWhileTheDeviceSendsIsClean) {
    StartConnected();
    AnswerAndClick(true, "BtnSyncPc");
    for (int i = 0; i < 2000; ++i) Device().PlayControl(1 + i % 16, static_cast<uint8_t>(i % 128));

    editor_.reset();
    QTest::qWait(50);  // runs whatever might still be queued for the window

    EXPECT_TRUE(services_.errors.empty());
}

}  // namespace
}  // namespace tavrix
