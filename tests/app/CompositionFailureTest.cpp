#include <QListWidget>
#include <QTimer>

#include "midi/MidiErrorText.h"
#include "tests/app/EditorCompositionFixture.h"
#include "tests/midi/FailingMidiDriver.h"

namespace tavrix {
namespace {

using CompositionFailureTest = EditorCompositionFixture;

// A choice of MIDI system or USB inventory that names nothing known is an error of the window's
// creation: its text goes to the error box and the editor opens without a device link.
TEST_F(CompositionFailureTest, InvalidEnvironmentChoiceIsShownAndTheWindowOpensWithoutLink) {
    struct Case {
        const char* variable;
        const char* value;
    };
    for (const Case& c : {Case{"TAVRIX_Q7_MIDI", "serial"}, Case{"TAVRIX_Q7_USB", "maybe"}}) {
        SCOPED_TRACE(c.variable);
        ::setenv("TAVRIX_Q7_MIDI", "virtual", 1);
        ::setenv(c.variable, c.value, 1);
        services_.errors.clear();

        Start();

        ASSERT_EQ(services_.errors.size(), 1u);
        EXPECT_NE(services_.errors[0].find(c.variable), std::string::npos) << services_.errors[0];
        EXPECT_NE(services_.errors[0].find(c.value), std::string::npos) << services_.errors[0];
        EXPECT_EQ(editor_->Link(), nullptr);
        EXPECT_EQ(Text("LbConnect"), "Disconnect");
        EXPECT_EQ(W<QListWidget>("lbxInputDevices").count(), 0);
        Click("BtnSyncFw");
        EXPECT_TRUE(services_.questions.empty());

        editor_.reset();
        ::unsetenv("TAVRIX_Q7_USB");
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
        EXPECT_EQ(editor_->Link() == nullptr, c.fail);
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
