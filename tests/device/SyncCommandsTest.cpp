// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/SyncCommands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/ParameterBlock.h"
#include "device/SysExCodec.h"
#include "device/SysExReceiver.h"
#include "device/VirtualTavrixQ7.h"
#include "midi/MidiPorts.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "model/ResetPara.h"
#include "model/UserTexts.h"
#include "tests/support/QueuedWindowThread.h"

namespace tavrix {
namespace {

// Drives the three sync and reset commands through their click methods against a scripted window,
// a scripted document and a virtual device, and compares the order of events. What a command sends
// reaches the device inside the click; the device's answer is held back until a chosen watcher
// tick, then goes through the receiver, which raises the flag that the watcher looks for. Window,
// document and device write to one shared log, so a single comparison covers order as well as
// content. The parameterised tests hold for the three commands alike, the others fix what is
// particular to one.
constexpr int kNever = -1;

// Everything the window, the document and the device did, in order, as one readable log.
using EventLog = std::vector<std::string>;

// Gives the tag used in log entries such as "bar:FW=100"; a direction other than ToDevice reads as
// PC.
const char* Name(SyncDirection direction) {
    return direction == SyncDirection::ToDevice ? "FW" : "PC";
}

// The value is kept as text because SaveCurrentPara parses it with std::stoi, so tests that commit
// need text that starts with a number.
ParameterArea EditsWithValue(std::string valueText) {
    ParameterArea area;
    area.valueText = std::move(valueText);
    return area;
}

// Answers from its public fields and logs the calls that act on the window; the two Read methods
// leave no entry, so expected logs do not mention them.
class ScriptedView : public SyncView {
  public:
    explicit ScriptedView(EventLog& log) : log_(log) {}

    bool AskYesNo(const std::string& text) override {
        log_.push_back("ask:" + text);
        // Runs after the entry is logged and before the answer is returned, so events caused here
        // stand between "ask:" and whatever the command does next.
        if (whileAsking) whileAsking();
        return answerYes;
    }
    void ShowInformation(const std::string& text) override {
        log_.push_back("info:" + text);
        // Called from within the box, so the hook sees the bar and the flag as they are before the
        // command's code goes on.
        if (whileInformed) whileInformed();
    }
    void ShowDeviceSilent(const std::string& text) override { log_.push_back("silent:" + text); }
    void SetSyncProgress(SyncDirection direction, int32_t position) override {
        bar[Index(direction)] = position;
        log_.push_back(std::string("bar:") + Name(direction) + "=" + std::to_string(position));
    }
    void SetSyncTimer(SyncDirection direction, bool on) override {
        // This state is what RunWatcher loops on, so a watcher that does not switch its timer off
        // here keeps being ticked.
        timerOn[Index(direction)] = on;
        log_.push_back(std::string("timer:") + Name(direction) + (on ? "=on" : "=off"));
    }
    void RegainData() override { log_.push_back("window:regain"); }
    ParameterArea ReadParameterArea() const override { return edits; }
    GlobalSettings ReadGlobalBoxes() const override { return globalEdits; }

    bool TimerOn(SyncDirection direction) const { return timerOn[Index(direction)]; }
    int32_t Bar(SyncDirection direction) const { return bar[Index(direction)]; }

    bool answerYes = true;
    // What the window's boxes hold.
    ParameterArea edits = EditsWithValue("99");
    GlobalSettings globalEdits;
    std::function<void()> whileAsking;
    std::function<void()> whileInformed;

  private:
    // The comparison converts to an index: ToDevice gives 1, the other direction 0.
    static int Index(SyncDirection direction) { return direction == SyncDirection::ToDevice; }

    EventLog& log_;
    bool timerOn[2] = {false, false};
    int32_t bar[2] = {0, 0};
};

// Holds a real ParaTable, so the commands and the receiver work on the same data, while commit,
// reset and save are logged and two of them can be made to fail.
class ScriptedDocument : public SyncDocument {
  public:
    explicit ScriptedDocument(EventLog& log) : log_(log) {}

    void SaveCurrentPara(const ParameterArea& area, const GlobalSettings& globalBoxes) override {
        // Logged before the failure is thrown, so a refused commit still shows in the log although
        // the table is untouched.
        log_.push_back("editor:commit");
        if (commitFails) throw std::runtime_error("'x' is not a valid integer value");
        // Stands for the window's edits reaching the table.
        table[currentControl].Value = std::stoi(area.valueText);
        // Replaces the global settings as a whole. A test that wants to change one setting has to
        // copy the table's settings into the boxes first.
        GlobalSettingsOf(table) = globalBoxes;
    }
    void ResetPara() override {
        log_.push_back("editor:reset");
        ResetParaTable(table);
    }
    // Can log although it is const, because log_ is a reference and the vector behind it is not
    // part of the object.
    void SaveParaToFile() const override {
        log_.push_back("editor:save");
        if (saveFails) throw std::runtime_error("Disk full");
    }
    ParaTable& Table() override { return table; }
    const ParaTable& Table() const override { return table; }
    int32_t CurrentControl() const override { return currentControl; }
    void SetCurrentControl(int32_t control) override { currentControl = control; }

    ParaTable table;
    // Index into the table of the entry a commit writes to. The same entry, 17, is filled from
    // block bytes 16 to 18 when a device dump arrives.
    int32_t currentControl = 17;
    bool commitFails = false;
    bool saveFails = false;

  private:
    EventLog& log_;
};

// The editor's window and the device at the two ends of the virtual MIDI system. The device
// gets what the editor sends on its output port and answers on its input port after a set
// number of watcher ticks, or never; the received-message handler takes the answer in. The
// test's thread plays the window's: it runs the handler's posted tasks before each tick.
class Rig {
  public:
    Rig() {
        // Takes output index 0, so that the device sits at 1, the number opened and stored in
        // DevicePort below. Adding the ports in another order would send the messages elsewhere.
        services_.AddOutputPort("Microsoft GS Wavetable Synth");
        services_.AddOutputPort("Tavrix-Q7",
                                [this](std::span<const uint8_t> bytes) { Receive(bytes); });
        deviceInput_ = services_.AddInputPort("Tavrix-Q7");
        ports_ = std::make_unique<midi::MidiPorts>(services_);
        auto& input = ports_->MidiInput();
        // Attached before the port is opened, so there is a handler from the first message on.
        input.OnSysExData = &receiver_;
        input.OpenDevice(0);
        ports_->MidiOutput().OpenDevice(1);  // as discovery does
        link.DevicePort.store(1);
        commands = std::make_unique<SyncCommands>(ports_->MidiOutput(), link, view, document);
    }

    // Runs the watcher's timer until it is switched off; the device's answer, when one is due,
    // arrives before the tick that is to see it. Returns the number of ticks.
    int RunWatcher(SyncDirection direction) {
        int ticks = 0;
        // The limit of 100 keeps a watcher that never stops from hanging the test; the returned
        // count then fails the comparison.
        while (view.TimerOn(direction) && ticks < 100) {
            Tick(direction);
            ++ticks;
        }
        return ticks;
    }

    void Tick(SyncDirection direction) {
        // The countdown moves only while an answer is pending, and before the watcher is called.
        // With 3 ticks set it goes 2, 1, 0, and the third tick already finds the answer. A tick of
        // either direction counts, since there is a single pending answer.
        if (pendingAnswer_ && --ticksUntilAnswer_ == 0) DeliverAnswerNow();
        if (direction == SyncDirection::ToDevice) {
            commands->TimerSyncFWTimer();
        } else {
            commands->TimerSyncPCTimer();
        }
    }

    // Does nothing without a pending answer, so a test may call it whether or not the device was
    // told to reply. The wait comes before RunPending because the receiver posts a dump's table
    // update to the window's queue; running the queue too early would find it empty.
    void DeliverAnswerNow() {
        if (!pendingAnswer_) return;
        services_.InjectSysEx(deviceInput_, *pendingAnswer_);
        pendingAnswer_.reset();
        services_.WaitUntilIdle();
        window_.RunPending();
    }

    // What the device was sent, with copies of both flags from that moment. The copies are needed
    // because a later answer or command changes the flags themselves.
    struct Received {
        EditorRequest kind;
        bool fwAckAtArrival;
        bool dumpReceivedAtArrival;
    };

    LinkState link;
    // Declared before view and document, which keep references to it.
    EventLog log;
    ScriptedView view{log};
    ScriptedDocument document{log};
    VirtualTavrixQ7 device;
    std::unique_ptr<SyncCommands> commands;
    // Ticks after which the device answers a request; kNever: it stays silent.
    int answerAfterTicks = kNever;
    std::vector<Received> received;

  private:
    // On the sending thread, that is the test's.
    void Receive(std::span<const uint8_t> bytes) {
        const EditorRequest kind = ParseEditorRequest(bytes).kind;
        // The flags are read before the device handles the message, so they show what the command
        // had done by the time it sent.
        received.push_back({kind, link.FwAck.load(), link.DumpReceived.load()});
        log.push_back(kind == EditorRequest::ParameterDump ? "device:dump"
                      : kind == EditorRequest::DumpRequest ? "device:request"
                                                           : "device:other");
        // The device takes the message in even when it is to stay silent, so its block can be
        // checked without an answer.
        auto replies = device.Receive(bytes);
        if (answerAfterTicks == kNever || replies.empty()) return;
        // One answer is held at a time: the first reply is kept, and a newer one replaces an
        // answer still waiting and starts its own countdown.
        pendingAnswer_ = std::move(replies.front());
        ticksUntilAnswer_ = answerAfterTicks;
    }

    midi::VirtualMidiDriver services_;
    uint32_t deviceInput_ = 0;
    testing::QueuedWindowThread window_;
    // Declared after the link, window thread, document and view that it is given by reference.
    SysExReceiver receiver_{link, window_, document, view};
    // Destroyed before receiver_, because members go in reverse order, so the open input port does
    // not outlive the handler it points to.
    std::unique_ptr<midi::MidiPorts> ports_;
    std::optional<std::vector<uint8_t>> pendingAnswer_;
    int ticksUntilAnswer_ = 0;
};

// One command with what differs between commands: the method to call, the LinkState flag that
// means its answer came, the watcher that waits for it, and the texts it shows. The two member
// pointers let one test body serve for all rows.
struct CommandCase {
    const char* name;
    void (SyncCommands::*click)();
    std::atomic<bool> LinkState::*flag;
    SyncDirection direction;
    std::string question;
    std::string silence;
};

// Reset shares its flag, direction and silence text with SyncToFw, because both send a dump and
// wait for its acknowledgement. SyncToPc waits for a whole dump instead.
const CommandCase kCommands[] = {
    {"SyncToPc", &SyncCommands::BtnSyncPcClick, &LinkState::DumpReceived, SyncDirection::ToEditor,
     kSyncToEditorQuestion, kDeviceSilentOnReadText},
    {"SyncToFw", &SyncCommands::BtnSyncFwClick, &LinkState::FwAck, SyncDirection::ToDevice,
     kSyncToDeviceQuestion, kDeviceSilentText},
    {"Reset", &SyncCommands::BtnResetClick, &LinkState::FwAck, SyncDirection::ToDevice,
     kResetDeviceQuestion, kDeviceSilentText},
};

// GoogleTest finds this function by argument lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

// The command's answer flag as it was when its message reached the device.
bool FlagAtArrival(const CommandCase& c, const Rig::Received& received) {
    // Compares the member pointers to choose the matching copy; reading the flag through c.flag
    // would give its present state, not the one at arrival.
    return c.flag == &LinkState::FwAck ? received.fwAckAtArrival : received.dumpReceivedAtArrival;
}

// Has no state of its own. The tests build their Rig themselves, so those that loop start each
// round with a fresh one.
class EachCommand : public ::testing::TestWithParam<CommandCase> {};

// The flag is raised beforehand, so a command that cleared it before asking would be caught. The
// log must hold the question alone, which rules out a commit, a reset and a timer start too.
TEST_P(EachCommand, NoSendsNothingAndKeepsTheFlag) {
    const CommandCase& c = GetParam();
    Rig rig;
    (rig.link.*c.flag).store(true);
    rig.view.answerYes = false;
    const ParaTable before = rig.document.table;

    (rig.commands.get()->*c.click)();

    EXPECT_EQ(rig.log, EventLog{"ask:" + c.question});
    EXPECT_TRUE(rig.received.empty());
    EXPECT_TRUE((rig.link.*c.flag).load());
    EXPECT_EQ(rig.document.table, before);
}

// Clearing has to come before sending: done afterwards, it could wipe out an answer that arrived
// at once, and the watcher would report silence.
TEST_P(EachCommand, ClearsTheFlagBeforeSendingAndStartsItsWatcher) {
    const CommandCase& c = GetParam();
    Rig rig;
    rig.link.FwAck.store(true);
    rig.link.DumpReceived.store(true);

    (rig.commands.get()->*c.click)();

    // Stops the test here if nothing was sent, since the next line reads the first element.
    ASSERT_EQ(rig.received.size(), 1u);
    EXPECT_FALSE(FlagAtArrival(c, rig.received[0]));
    EXPECT_TRUE(rig.view.TimerOn(c.direction));
    EXPECT_EQ(rig.link.DevicePort.load(), 1);
}

TEST_P(EachCommand, AnswerInTimeIsReportedWithTheBarAtFullOnlyWhileTheBoxIsOpen) {
    const CommandCase& c = GetParam();
    const std::string done =
        c.direction == SyncDirection::ToDevice ? kSyncToDeviceSuccess : kSyncToEditorSuccess;
    const std::string bar = c.direction == SyncDirection::ToDevice ? "bar:FW=" : "bar:PC=";
    const std::string timer = c.direction == SyncDirection::ToDevice ? "timer:FW=" : "timer:PC=";
    // The first tick, one in the middle and the last one allowed. An answer that arrives just
    // before tick kMaxTicks is still a success, not a timeout.
    for (int answerAfter : {1, 5, SyncWatcher::kMaxTicks}) {
        SCOPED_TRACE(answerAfter);
        Rig rig;
        rig.answerAfterTicks = answerAfter;
        // Starts at -1, a value neither the bar nor the flag takes here, so a box that never
        // opened fails the checks below.
        int32_t barWhileOpen = -1;
        int32_t flagWhileOpen = -1;
        rig.view.whileInformed = [&] {
            barWhileOpen = rig.view.Bar(c.direction);
            flagWhileOpen = (rig.link.*c.flag).load();
        };
        (rig.commands.get()->*c.click)();
        // Drops the entries of the click itself, leaving those the watcher produces.
        rig.log.clear();

        EXPECT_EQ(rig.RunWatcher(c.direction), answerAfter);

        // The timer goes off before the box opens, so it does not keep ticking behind a box that
        // waits for the user. The bar returns to 0 after the box is closed.
        EventLog expected{timer + "off", bar + "100", "info:" + done, bar + "0"};
        // A device dump reaches the window before its flag is raised.
        if (c.direction == SyncDirection::ToEditor)
            expected.insert(expected.begin(), "window:regain");
        EXPECT_EQ(rig.log, expected);
        EXPECT_EQ(barWhileOpen, 100);
        EXPECT_EQ(flagWhileOpen, 1);
        // The flag was still up while the box was open, and is lowered once the watcher has
        // finished.
        EXPECT_FALSE((rig.link.*c.flag).load());
        EXPECT_EQ(rig.view.Bar(c.direction), 0);
        EXPECT_EQ(rig.commands->DeviceWatcher().CurrentState(), SyncWatcher::State::Idle);
        EXPECT_EQ(rig.commands->EditorWatcher().CurrentState(), SyncWatcher::State::Idle);
    }
}

// Silence and an answer one tick too late must look the same to the user. The late answer is
// delivered by hand after the watcher has given up.
TEST_P(EachCommand, NoAnswerOrALateOneEndsTheWatcherAfterElevenTicksSayingSo) {
    const CommandCase& c = GetParam();
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "late" : "never");
        Rig rig;
        rig.answerAfterTicks = late ? SyncWatcher::kMaxTicks + 1 : kNever;
        (rig.commands.get()->*c.click)();
        rig.log.clear();

        // In the late case the countdown starts at kMaxTicks + 1 and stands at 1 when the timer
        // stops, so the answer is still pending here.
        EXPECT_EQ(rig.RunWatcher(c.direction), SyncWatcher::kMaxTicks);
        rig.DeliverAnswerNow();
        // A tick that was already on its way when the timer stopped finds the watcher idle.
        rig.Tick(c.direction);

        EventLog expected{c.direction == SyncDirection::ToDevice ? "timer:FW=off" : "timer:PC=off",
                          "silent:" + c.silence};
        // A late device dump still reaches the table and the window, without a further message.
        if (late && c.direction == SyncDirection::ToEditor) expected.push_back("window:regain");
        EXPECT_EQ(rig.log, expected);
        EXPECT_EQ(rig.view.Bar(c.direction), 0);
        // A late answer leaves its flag up until the next command clears it.
        EXPECT_EQ((rig.link.*c.flag).load(), late);
        // Issues the command again to show that the leftover flag is not taken for an answer to
        // the new message.
        if (late) {
            (rig.commands.get()->*c.click)();
            EXPECT_FALSE(FlagAtArrival(c, rig.received.back()));
        }
    }
}

// Six ticks pass before the second click. If the count went on instead of restarting, RunWatcher
// would return six ticks fewer than kMaxTicks.
TEST_P(EachCommand, SecondCommandWhileWaitingRestartsTheCount) {
    const CommandCase& c = GetParam();
    Rig rig;
    (rig.commands.get()->*c.click)();
    for (int i = 0; i < 6; ++i) rig.Tick(c.direction);
    ASSERT_TRUE(rig.view.TimerOn(c.direction));

    (rig.link.*c.flag).store(true);  // an answer to the first command, just before the second
    rig.log.clear();
    (rig.commands.get()->*c.click)();

    EXPECT_EQ(rig.received.size(), 2u);
    EXPECT_FALSE((rig.link.*c.flag).load());
    EXPECT_EQ(rig.RunWatcher(c.direction), SyncWatcher::kMaxTicks);
    // rfind with position 0 matches only at the start of the text, so this reads as "does not
    // begin with info:". The stale answer must not lead to a success message.
    for (const std::string& event : rig.log) EXPECT_NE(event.rfind("info:", 0), 0u) << event;
}

// The row names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(SyncCommands, EachCommand, ::testing::ValuesIn(kCommands),
                         [](const auto& test) { return std::string(test.param.name); });

// The refusal comes before the question, so the log shows the notice and no "ask:" entry.
TEST(SyncCommandsTest, WhileDisconnectedSyncToPcAndResetRefuseAndSyncToFwGoesOn) {
    {
        Rig rig;
        rig.link.Disconnected.store(true);
        rig.commands->BtnSyncPcClick();
        rig.commands->BtnResetClick();
        EXPECT_EQ(rig.log, (EventLog{std::string("info:") + kDisconnectedText,
                                     std::string("info:") + kDisconnectedText}));
        EXPECT_TRUE(rig.received.empty());
    }
    {
        // A new Rig, so that the log and the received messages of the refused commands do not mix
        // in.
        Rig rig;
        rig.link.Disconnected.store(true);
        rig.commands->BtnSyncFwClick();
        EXPECT_EQ(rig.log, (EventLog{std::string("ask:") + kSyncToDeviceQuestion, "editor:commit",
                                     "device:dump", "timer:FW=on", "editor:save"}));
        rig.log.clear();
        // The Rig's device stays silent by default, so the watcher runs to its end and reports
        // that.
        EXPECT_EQ(rig.RunWatcher(SyncDirection::ToDevice), SyncWatcher::kMaxTicks);
        EXPECT_EQ(rig.log, (EventLog{"timer:FW=off", std::string("silent:") + kDeviceSilentText}));
    }
}

// Commit precedes the dump so that the device gets the window's latest edits. The timer is started
// before the save, so the watcher is already running if saving fails.
TEST(SyncCommandsTest, SyncToFwCommitsSendsTheTableWatchesThenSaves) {
    Rig rig;
    ResetParaTable(rig.document.table);
    rig.document.currentControl = 18;
    // Starts from the table's own settings, since a commit overwrites them all; only Scale differs
    // then.
    rig.view.globalEdits = GlobalSettingsOf(rig.document.table);
    rig.view.globalEdits.Scale = 4;

    rig.commands->BtnSyncFwClick();

    EXPECT_EQ(rig.log, (EventLog{std::string("ask:") + kSyncToDeviceQuestion, "editor:commit",
                                 "device:dump", "timer:FW=on", "editor:save"}));
    ASSERT_EQ(rig.document.table[18].Value, 99) << "the window's edits are committed";
    ASSERT_EQ(GlobalSettingsOf(rig.document.table).Scale, 4);
    // Compared after the commit was confirmed above: without that, equal blocks could also mean
    // that neither side had received the edits.
    EXPECT_EQ(rig.device.Block(), ParameterBlockFromTable(rig.document.table));
}

TEST(SyncCommandsTest, SyncToPcTakesTheDevicesTableWithoutCommittingOrSaving) {
    Rig rig;
    ResetParaTable(rig.document.table);
    // Differs from the reset table in the slider's three bytes, so a table that was never updated
    // cannot pass.
    ParameterBlock deviceBlock = FactoryParameterBlock();
    deviceBlock.bytes[16] = 0x40;  // the slider's Value, Channel and DataType
    deviceBlock.bytes[17] = 0x09;
    deviceBlock.bytes[18] = 0x02;
    rig.device.SetBlock(deviceBlock);
    rig.answerAfterTicks = 2;

    rig.commands->BtnSyncPcClick();
    EXPECT_EQ(rig.RunWatcher(SyncDirection::ToEditor), 2);

    // The answer is due on the second tick: the window regains its data before that tick finds the
    // flag and stops the timer. There is no "editor:commit" and no "editor:save".
    EXPECT_EQ(rig.log, (EventLog{std::string("ask:") + kSyncToEditorQuestion, "device:request",
                                 "timer:PC=on", "window:regain", "timer:PC=off", "bar:PC=100",
                                 std::string("info:") + kSyncToEditorSuccess, "bar:PC=0"}));
    EXPECT_EQ(rig.document.table[17].Value, 64);
    EXPECT_EQ(rig.document.table[17].Channel, 9);
    EXPECT_EQ(rig.document.table[17].DataType, 2);
    // Converts the table back to a block, which covers the entries the three checks above do not
    // look at.
    EXPECT_EQ(ParameterBlockFromTable(rig.document.table), deviceBlock);
}

// The selection is held within 1 to 21: 22 becomes 21, while 0 and -5 become 1.
TEST(SyncCommandsTest, ResetBoundsTheSelectionSendsTheFactoryDumpAndSavesNothing) {
    const struct {
        int32_t selected;
        int32_t bounded;
    } cases[] = {{3, 3}, {21, 21}, {22, 21}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        Rig rig;
        rig.document.currentControl = c.selected;
        // A value unlike the factory's 32, so the check below shows that the reset happened.
        rig.document.table[3].Value = 77;
        // The device starts with an empty block, so it can equal the factory block only through
        // the dump sent.
        rig.device.SetBlock(ParameterBlock{});
        rig.answerAfterTicks = 1;

        rig.commands->BtnResetClick();
        rig.RunWatcher(SyncDirection::ToDevice);

        // The window regains the reset table before the dump goes out, and this entry comes from
        // the command, since an acknowledgement causes none.
        EXPECT_EQ(rig.log, (EventLog{std::string("ask:") + kResetDeviceQuestion, "editor:reset",
                                     "window:regain", "device:dump", "timer:FW=on", "timer:FW=off",
                                     "bar:FW=100", std::string("info:") + kSyncToDeviceSuccess,
                                     "bar:FW=0"}));
        EXPECT_EQ(rig.document.currentControl, c.bounded);
        EXPECT_EQ(rig.document.table[3].Value, 32);
        EXPECT_EQ(rig.device.Block(), FactoryParameterBlock());
    }
}

// The exception leaves the click before the send, so the log ends at the commit and no timer is
// started.
TEST(SyncCommandsTest, FailedCommitStopsBeforeAnythingIsSent) {
    Rig rig;
    rig.document.commitFails = true;
    EXPECT_THROW(rig.commands->BtnSyncFwClick(), std::runtime_error);
    EXPECT_EQ(rig.log, (EventLog{std::string("ask:") + kSyncToDeviceQuestion, "editor:commit"}));
    EXPECT_TRUE(rig.received.empty());
}

// The save is the last step, so its failure reaches the caller without undoing the dump or the
// wait for its answer.
TEST(SyncCommandsTest, FailedSaveReachesTheCallerAfterTheDumpWasSentAndTheWatcherRuns) {
    Rig rig;
    rig.document.saveFails = true;
    rig.answerAfterTicks = 3;
    EXPECT_THROW(rig.commands->BtnSyncFwClick(), std::runtime_error);
    EXPECT_EQ(rig.received.size(), 1u);
    EXPECT_TRUE(rig.view.TimerOn(SyncDirection::ToDevice));
    EXPECT_EQ(rig.RunWatcher(SyncDirection::ToDevice), 3);
    // The last entry is the bar going back to 0, so the message is the one before it.
    EXPECT_EQ(rig.log.end()[-2], std::string("info:") + kSyncToDeviceSuccess);
}

// The single tick inside the question delivers the acknowledgement and lets the device watcher
// finish, before the second command has sent its request. That request's own answer stays pending
// because no tick follows.
TEST(SyncCommandsTest, AWatcherReportsWhileAnotherCommandAsks) {
    Rig rig;
    rig.answerAfterTicks = 1;
    rig.commands->BtnSyncFwClick();
    // The timers keep ticking while the next command's question is open.
    rig.view.whileAsking = [&] { rig.Tick(SyncDirection::ToDevice); };
    rig.log.clear();

    rig.commands->BtnSyncPcClick();

    EXPECT_EQ(rig.log, (EventLog{std::string("ask:") + kSyncToEditorQuestion, "timer:FW=off",
                                 "bar:FW=100", std::string("info:") + kSyncToDeviceSuccess,
                                 "bar:FW=0", "device:request", "timer:PC=on"}));
    EXPECT_FALSE(rig.view.TimerOn(SyncDirection::ToDevice));
    EXPECT_TRUE(rig.view.TimerOn(SyncDirection::ToEditor));
}

// The two watchers have separate counts, timers and flags, so one may report while the other goes
// on waiting.
TEST(SyncCommandsTest, BothWatchersWaitAndReportIndependently) {
    Rig rig;
    rig.answerAfterTicks = kNever;
    rig.commands->BtnSyncFwClick();
    rig.commands->BtnSyncPcClick();
    // Raised by hand in place of a dump, and after both clicks, because BtnSyncPcClick clears this
    // flag.
    rig.link.DumpReceived.store(true);
    rig.log.clear();

    // Finds FwAck down, so it adds one to the count and logs nothing; the log below belongs to the
    // other watcher.
    rig.Tick(SyncDirection::ToDevice);
    rig.Tick(SyncDirection::ToEditor);

    EXPECT_EQ(rig.log, (EventLog{"timer:PC=off", "bar:PC=100",
                                 std::string("info:") + kSyncToEditorSuccess, "bar:PC=0"}));
    EXPECT_TRUE(rig.view.TimerOn(SyncDirection::ToDevice));
    EXPECT_EQ(rig.commands->DeviceWatcher().Ticks(), 1);
}

}  // namespace
}  // namespace tavrix
