// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/winmm/DeviceInterfaceWatch.h"

#include <gtest/gtest.h>

#include "midi/winmm/WinMmMidiDriver.h"
#include "tests/midi/winmm/FakeConfigurationManager.h"

namespace tavrix::midi {
namespace {

// Checks, against a fake configuration manager, that a watch registers once for each watched
// device interface class, passes on arrivals and removals but not a device's own events, and gives
// its registrations back. The fixture's manager_ keeps the registrations and plays the events, and
// told_ counts what reaches the listener. Raise calls the callbacks directly, so a count can be
// compared as soon as it returns. The driver's tests take the same path through NotifyPortChanges,
// the last one with the system's own calls.
class DeviceInterfaceWatchTest : public ::testing::Test {
  protected:
    testing::FakeConfigurationManager manager_;
    int told_ = 0;
};

TEST_F(DeviceInterfaceWatchTest, ArrivalAndRemovalOfEveryWatchedClassTellTheListener) {
    {
        // The inner scope ends the watch before the registrations are counted, while manager_
        // still lives to take them back.
        DeviceInterfaceWatch watch(manager_.Calls(), [this] { ++told_; });
        ASSERT_TRUE(watch.Watching());
        EXPECT_EQ(manager_.registrations.size(), DeviceInterfaceWatch::WatchedClasses().size());
        int expected = 0;
        for (const GUID& watched : DeviceInterfaceWatch::WatchedClasses()) {
            manager_.Raise(watched, CM_NOTIFY_ACTION_DEVICEINTERFACEARRIVAL);
            manager_.Raise(watched, CM_NOTIFY_ACTION_DEVICEINTERFACEREMOVAL);
            expected += 2;
            // A device's own events (a query to remove it, a custom event) change no port.
            manager_.Raise(watched, CM_NOTIFY_ACTION_DEVICEQUERYREMOVE);
            manager_.Raise(watched, CM_NOTIFY_ACTION_DEVICECUSTOMEVENT);
            EXPECT_EQ(told_, expected);
        }
    }
    EXPECT_TRUE(manager_.registrations.empty()) << "the watch left registrations behind";
}

TEST_F(DeviceInterfaceWatchTest, AFailedRegistrationKeepsNone) {
    for (int failAt = 0; failAt < 3; ++failAt) {
        // Register compares its running count with failAt, so the count starts from 0 in each
        // round. With failAt 2, two registrations succeed first and have to be undone.
        manager_.registered = 0;
        manager_.failAt = failAt;
        const DeviceInterfaceWatch watch(manager_.Calls(), [this] { ++told_; });
        EXPECT_FALSE(watch.Watching()) << "failing registration " << failAt;
        EXPECT_TRUE(manager_.registrations.empty()) << "failing registration " << failAt;
    }
}

TEST_F(DeviceInterfaceWatchTest, TheDriverTellsArrivalsToItsCurrentListenerOnly) {
    WinMmMidiDriver driver(manager_.Calls());
    int first = 0;
    ASSERT_TRUE(driver.NotifyPortChanges([&first] { ++first; }));
    manager_.Raise(DeviceInterfaceWatch::WatchedClasses()[0],
                   CM_NOTIFY_ACTION_DEVICEINTERFACEARRIVAL);
    EXPECT_EQ(first, 1);

    ASSERT_TRUE(driver.NotifyPortChanges([this] { ++told_; }));
    manager_.Raise(DeviceInterfaceWatch::WatchedClasses()[0],
                   CM_NOTIFY_ACTION_DEVICEINTERFACEREMOVAL);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(told_, 1);

    // An empty listener ends the telling: the answer is false and the registrations are given
    // back.
    EXPECT_FALSE(driver.NotifyPortChanges({}));
    EXPECT_TRUE(manager_.registrations.empty());
}

// Wine's configuration manager has no notifications: the driver then says it cannot tell, and
// its user looks at the ports now and then. Windows 8 and later have them.
TEST(WinMmMidiDriverChanges, AreToldExactlyWhenTheSystemCanTellThem) {
    const DeviceInterfaceWatch::Calls system = DeviceInterfaceWatch::SystemCalls();
    const bool systemTells = system.registerNotification != nullptr;
    WinMmMidiDriver driver;
    EXPECT_EQ(driver.NotifyPortChanges([] {}), systemTells);
    EXPECT_FALSE(driver.NotifyPortChanges({}));
}

}  // namespace
}  // namespace tavrix::midi
