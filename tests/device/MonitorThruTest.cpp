// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/device/MonitorRig.h"

namespace tavrix {
namespace {

using Bytes = std::vector<uint8_t>;

// Drives MidiMonitor through MonitorRig: Play injects messages at the device's input and waits
// until HandleMidiData has dealt with them. Notes come out on the synthesizer's port on the
// sending thread, while display text is only posted to the window's queue. A test therefore plays
// first, then runs the queue, then reads the labels. The flood tests check that a slow window
// neither holds up the thru nor piles up updates.
TEST(MonitorThruTest, NotesGoToTheSynthesizerAndEveryMessageIsShown) {
    const struct {
        MidiShortMessage message;
        bool forwarded;
        MonitorTexts decimal;
        MonitorTexts hex;
    } cases[] = {
        {{0x90, 0x3C, 0x64}, true, {"144", "60", "100"}, {"90", "3C", "64"}},
        {{0x80, 0x3C, 0x00}, true, {"128", "60", "0"}, {"80", "3C", "00"}},
        {{0x9F, 0x7F, 0x7F}, true, {"159", "127", "127"}, {"9F", "7F", "7F"}},
        {{0xA0, 0x3C, 0x10}, false, {"160", "60", "16"}, {"A0", "3C", "10"}},
        {{0xB0, 0x07, 0x40}, false, {"176", "7", "64"}, {"B0", "07", "40"}},
        {{0xC0, 0x05, 0x00}, false, {"192", "5", "0"}, {"C0", "05", "00"}},
        {{0xE0, 0x00, 0x40}, false, {"224", "0", "64"}, {"E0", "00", "40"}},
        {{0xF8, 0x00, 0x00}, false, {"248", "0", "0"}, {"F8", "00", "00"}},
    };
    // A new rig for each case, so that the recorded bytes and the last message come from this case
    // alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.message.Status});
        MonitorRig rig;
        rig.Play({&c.message, 1});
        // Until the queue runs, the labels still hold what they held before Play.
        rig.window.RunPending();

        const MidiShortMessage& m = c.message;
        // Comparing the whole list, not just its first entry, also catches a note sent twice.
        const MonitorRig::Received thru =
            c.forwarded ? MonitorRig::Received{Bytes{m.Status, m.Data1, m.Data2}}
                        : MonitorRig::Received{};
        EXPECT_EQ(rig.toSynthesizer, thru);
        EXPECT_TRUE(rig.toDevice.empty());
        EXPECT_EQ(rig.monitor->LastMessage(), m);
        EXPECT_EQ(rig.view.labels, c.decimal);

        // Setting the index changes no label by itself. The click formats the remembered message
        // again at once, without a post: data byte 0x3C goes from "60" to "3C".
        rig.view.baseIndex = kMonitorBaseHex;
        rig.monitor->CmbDataDisClick();
        EXPECT_EQ(rig.view.labels, c.hex);
    }
}

TEST(MonitorThruTest, WithoutASynthesizerNotesAreShownButGoNowhere) {
    MonitorRig rig(/*synthesizerFound=*/false);
    const MidiShortMessage notes[] = {{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}};
    rig.Play(notes);
    rig.window.RunPending();

    // Port 0, the index a missing synthesizer leaves behind, is the device itself here.
    EXPECT_TRUE(rig.toDevice.empty());
    EXPECT_TRUE(rig.toSynthesizer.empty());
    // Both notes were handled before the queue ran, so the labels show the later one, 0x80 as 128.
    EXPECT_EQ(rig.view.labels, (MonitorTexts{"128", "60", "0"}));
}

TEST(MonitorThruTest, ActiveSensingLeavesEverythingAlone) {
    MonitorRig rig;
    const MidiShortMessage note{0x90, 0x3C, 0x64};
    rig.Play({&note, 1});
    rig.window.RunPending();
    // The baseline for the check below: an equal count proves that active sensing did not even
    // queue an update, which equal labels alone would not show.
    const std::size_t posts = rig.window.Posts();

    const MidiShortMessage sensing{0xFE, 0x00, 0x00};
    rig.Play({&sensing, 1});
    rig.window.RunPending();

    EXPECT_EQ(rig.monitor->LastMessage(), note);
    EXPECT_EQ(rig.window.Posts(), posts);
    EXPECT_EQ(rig.toSynthesizer, (MonitorRig::Received{Bytes{0x90, 0x3C, 0x64}}));
    EXPECT_EQ(rig.view.labels, (MonitorTexts{"144", "60", "100"}));
}

TEST(MonitorThruTest, PickingABaseShowsTheLastMessageOrZerosOrKeepsTheLabels) {
    MonitorRig rig;
    // With no base picked (-1) the click must not reach the view at all, hence the count of
    // updates instead of the labels.
    rig.view.baseIndex = -1;
    rig.monitor->CmbDataDisClick();
    EXPECT_EQ(rig.view.updates, 0);

    rig.view.baseIndex = kMonitorBaseHex;
    rig.monitor->CmbDataDisClick();
    // Before the first message the bytes count as zero. Hex is padded to two digits, decimal is
    // not.
    EXPECT_EQ(rig.view.labels, (MonitorTexts{"00", "00", "00"}));
    rig.view.baseIndex = kMonitorBaseDecimal;
    rig.monitor->CmbDataDisClick();
    EXPECT_EQ(rig.view.labels, (MonitorTexts{"0", "0", "0"}));

    const MidiShortMessage control{0xB3, 0x0A, 0x7B};
    rig.Play({&control, 1});
    rig.window.RunPending();
    rig.view.baseIndex = -1;
    rig.monitor->CmbDataDisClick();
    EXPECT_EQ(rig.view.labels, (MonitorTexts{"179", "10", "123"}));
}

// A message for each step: notes on every channel, with control changes between them that are
// shown but not forwarded.
std::vector<MidiShortMessage> Flood(int count) {
    std::vector<MidiShortMessage> messages;
    for (int i = 0; i < count; ++i) {
        // The data bytes number the messages, so a lost or swapped note shows up in the
        // comparison. Message 300 has low 44 and high 2. The numbering starts over at 16384.
        const auto low = static_cast<uint8_t>(i % 128);
        const auto high = static_cast<uint8_t>(i / 128 % 128);
        // Every third message is a control change, the others run through note off and note on for
        // the 16 channels: i = 2 gives 0xB2, i = 16 gives 0x90, i = 31 gives 0x9F.
        const int status = i % 3 == 2 ? 0xB0 + i % 16 : 0x80 + i % 32;
        messages.push_back({static_cast<uint8_t>(status), low, high});
    }
    return messages;
}

// The thru expected for these messages: note off and note on of any channel, in the order sent.
MonitorRig::Received NotesOf(const std::vector<MidiShortMessage>& messages) {
    MonitorRig::Received notes;
    for (const auto& m : messages) {
        if (m.Status >= 0x80 && m.Status <= 0x9F) notes.push_back({m.Status, m.Data1, m.Data2});
    }
    return notes;
}

TEST(MonitorThruTest, FloodForwardsEveryNoteInOrderWithOneDisplayUpdateWaitingAtMost) {
    const auto messages = Flood(20000);
    MonitorRig rig;
    rig.view.baseIndex = kMonitorBaseHex;
    std::thread windowThread([&] { rig.window.RunUntilStopped(); });

    rig.Play(messages);
    // Stop comes after Play has returned, so the last message is already handled. The labels are
    // read only after the join, when no other thread can be writing them.
    rig.window.Stop();
    windowThread.join();

    EXPECT_EQ(rig.toSynthesizer, NotesOf(messages));
    // A new update is posted only when none is waiting, whatever the speed of the two threads.
    EXPECT_EQ(rig.window.MaxWaiting(), 1u);
    EXPECT_EQ(rig.monitor->LastMessage(), messages.back());
    const MidiShortMessage& last = messages.back();
    EXPECT_EQ(rig.view.labels, MonitorDisplay(kMonitorBaseHex, last));
}

TEST(MonitorThruTest, ThruGoesOnWhileTheWindowIsBusy) {
    const auto messages = Flood(3000);
    MonitorRig rig;

    rig.Play(messages);  // the window runs nothing meanwhile

    EXPECT_EQ(rig.toSynthesizer, NotesOf(messages));
    // The first message's post stays in the queue, and the other 2999 find it there and add none.
    // When it runs it shows the newest message, not the one that posted it: number 2999 is 0xB7
    // 0x37 0x17, shown as 183, 55, 23.
    EXPECT_EQ(rig.window.Posts(), 1u);
    rig.window.RunPending();
    EXPECT_EQ(rig.view.labels, MonitorDisplay(kMonitorBaseDecimal, messages.back()));
    EXPECT_EQ(rig.view.updates, 1);
}

// Refuses the first post, as when the window's queue cannot grow.
class RefusingOnceWindow : public WindowThread {
  public:
    void Post(std::function<void()> task) override {
        // The flag is set before the throw, so the second post goes through to the queue.
        if (!refused_) {
            refused_ = true;
            throw std::bad_alloc();
        }
        queue.Post(std::move(task));
    }
    testing::QueuedWindowThread queue;

  private:
    bool refused_ = false;
};

TEST(MonitorThruTest, ARefusedPostDoesNotFreezeTheDisplay) {
    midi::VirtualMidiDriver services;
    services.AddOutputPort("Microsoft GS Wavetable Synth");
    midi::MidiPorts ports(services);
    LinkState link;
    RefusingOnceWindow window;
    RecordingMonitorView view;
    MidiMonitor monitor(ports.MidiOutput(), link, window, view);

    // The exception from Post must not leave HandleMidiData, or the test would end here.
    monitor.HandleMidiData(0, 0x90, 0x3C, 0x64);
    // This message has to post again. If the refused update still counted as waiting, nothing
    // would ever be queued and the labels would stay empty.
    monitor.HandleMidiData(0, 0x91, 0x3D, 0x65);
    window.queue.RunPending();

    EXPECT_EQ(view.labels, (MonitorTexts{"145", "61", "101"}));
}

}  // namespace
}  // namespace tavrix
