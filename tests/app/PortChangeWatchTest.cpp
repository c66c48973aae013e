// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/PortChangeWatch.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTest>
#include <thread>

#include "midi/virtual/VirtualMidiDriver.h"
#ifdef TAVRIX_TEST_WINMM
#include "midi/winmm/WinMmMidiDriver.h"
#include "tests/midi/winmm/FakeConfigurationManager.h"
#endif

namespace tavrix {
namespace {

// Bounds a wait; asserts no timing.
constexpr int kPatienceMs = 10000;

// A MIDI system without ports that does not tell when its ports change (as ALSA without its
// announcements).
class SilentDriver final : public midi::MidiDriver {
  public:
    midi::MidiResult ListInputs(std::vector<midi::MidiPortInfo>& ports) override {
        ports.clear();
        return midi::kMidiOk;
    }
    midi::MidiResult ListOutputs(std::vector<midi::MidiPortInfo>& ports) override {
        return ListInputs(ports);
    }
    midi::MidiResult OpenInput(midi::MidiPortId, midi::MidiReceiver&,
                               std::unique_ptr<midi::MidiInputPort>&) override {
        return midi::kMidiBadDeviceId;
    }
    midi::MidiResult OpenOutput(midi::MidiPortId, std::unique_ptr<midi::MidiOutputPort>&) override {
        return midi::kMidiBadDeviceId;
    }
    bool RouteNotesTo(midi::MidiOutputPort*) override { return false; }
    bool NotifyPortChanges(std::function<void()>) override { return false; }
    uint64_t DroppedInput() const override { return 0; }
};

struct WatchRig {
    explicit WatchRig(midi::MidiDriver& watched)
        : watch(
              window, watched, nullptr, [this] { return Rediscover(); },
              [this](const std::function<void()>& handler) {
                  ++guarded;
                  handler();
              }) {}

    bool Rediscover() {
        ++runs;
        return runs > postponeFirst;
    }

    QObject window;
    int runs = 0;
    int guarded = 0;
    int postponeFirst = 0;
    PortChangeWatch watch;
};

// A device registers its ports one after another, from the system's own thread: one
// discovery for them all, run through the window's guard.
TEST(PortChangeWatch, BurstOfPortsFromTheSystemsThreadRunsDiscoveryOnce) {
    midi::VirtualMidiDriver driver;
    WatchRig rig(driver);
    std::thread plug([&] {
        driver.AddInputPort("Tavrix-Q7");
        driver.AddOutputPort("Tavrix-Q7");
        driver.AddOutputPort("Tavrix-Q7 B");
    });
    plug.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.runs == 1; }, kPatienceMs));
    QTest::qWait(3 * static_cast<int>(PortChangeDebounce::kSettle.count()));
    EXPECT_EQ(rig.runs, 1);
    EXPECT_EQ(rig.guarded, 1);
}

// Discovery that must wait (the device's answer is due) is asked again without a new change.
TEST(PortChangeWatch, PostponedDiscoveryIsAskedAgain) {
    midi::VirtualMidiDriver driver;
    WatchRig rig(driver);
    rig.postponeFirst = 2;
    driver.AddInputPort("FLUID Synth (812)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.runs == 3; }, kPatienceMs));
}

TEST(PortChangeWatch, SystemThatDoesNotTellIsLookedAtNowAndThen) {
    SilentDriver silent;
    WatchRig rig(silent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.runs >= 1; }, kPatienceMs));
}

// The system's thread may report a change while the watch goes: nothing runs afterwards.
TEST(PortChangeWatch, ChangeReportedAsTheWatchGoesRunsNothing) {
    midi::VirtualMidiDriver driver;
    int runs = 0;
    {
        QObject window;
        PortChangeWatch watch(
            window, driver, nullptr,
            [&] {
                ++runs;
                return true;
            },
            [](const std::function<void()>& handler) { handler(); });
        driver.AddInputPort("Tavrix-Q7");
    }
    driver.AddInputPort("Tavrix-Q7 B");
    QTest::qWait(3 * static_cast<int>(PortChangeDebounce::kSettle.count()));
    EXPECT_EQ(runs, 0);
}

#ifdef TAVRIX_TEST_WINMM
// WinMM tells no port changes; the devices' arrival and removal do, from the system's thread
// pool: a USB device's several interfaces arriving together run one discovery, and its
// removal another.
TEST(PortChangeWatch, DeviceArrivalAndRemovalOnWindowsRunDiscoveryOnceEach) {
    testing::FakeConfigurationManager manager;
    midi::WinMmMidiDriver driver(manager.Calls());
    WatchRig rig(driver);
    const auto raise = [&](CM_NOTIFY_ACTION action) {
        std::thread pool([&] {
            for (const GUID& watched : midi::DeviceInterfaceWatch::WatchedClasses()) {
                manager.Raise(watched, action);
            }
        });
        pool.join();
    };
    raise(CM_NOTIFY_ACTION_DEVICEINTERFACEARRIVAL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.runs == 1; }, kPatienceMs));
    QTest::qWait(3 * static_cast<int>(PortChangeDebounce::kSettle.count()));
    EXPECT_EQ(rig.runs, 1);
    raise(CM_NOTIFY_ACTION_DEVICEINTERFACEREMOVAL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.runs == 2; }, kPatienceMs));
}
#endif

}  // namespace
}  // namespace tavrix
