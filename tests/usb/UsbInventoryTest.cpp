// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "usb/UsbInventory.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "usb/UsbHardwareId.h"
#include "usb/UsbMonitor.h"

namespace tavrix {
namespace {

TEST(UsbHardwareId, FormedAsTheDevicesPrefixIsWritten) {
    EXPECT_EQ(UsbHardwareId("5e3a", "2b7c"), "USB\\VID_5E3A&PID_2B7C");
    EXPECT_TRUE(HardwareIdHasPrefix(UsbHardwareId("5e3a", "2b7c"), kDeviceUsbIdPrefix));
    EXPECT_TRUE(HardwareIdHasPrefix("USB\\VID_5E3A&PID_2B7C\\5&1A2B", kDeviceUsbIdPrefix));

    const char* others[] = {"USB\\VID_5E3A&PID_2B7D", "USB\\VID_5E3A&PID_2B7", "",
                            "usb\\vid_5e3a&pid_2b7c", "HID\\VID_5E3A&PID_2B7C"};
    for (const char* id : others) {
        EXPECT_FALSE(HardwareIdHasPrefix(id, kDeviceUsbIdPrefix)) << id;
    }
}

// A removal event has no attributes left, only the kernel's PRODUCT property.
TEST(UsbHardwareId, FromTheKernelsProductProperty) {
    struct Case {
        const char* product;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"5e3a/2b7c/100", "USB\\VID_5E3A&PID_2B7C"},
        {"5E3A/2B7C/0", "USB\\VID_5E3A&PID_2B7C"},
        {"46d/c52b/1211", "USB\\VID_046D&PID_C52B"},  // leading zeros are not written
        {"5e3a/2b7c", std::nullopt},
        {"5e3a2b7c", std::nullopt},
        {"15e3a/2b7c/100", std::nullopt},
        {"5e3g/2b7c/100", std::nullopt},
        {"/2b7c/100", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(UsbHardwareIdFromProduct(c.product), c.id) << c.product;
}

// Builds with libudev are the ones with a monitor.
#ifdef TAVRIX_TEST_USB_MONITOR
// The window's thread reads the monitor when its descriptor is readable and must never block
// there, also when another process read the event first or none came.
TEST(SystemUsbMonitor, ReadingWithNothingWaitingReturnsAtOnce) {
    const std::unique_ptr<UsbMonitor> monitor = MakeSystemUsbMonitor(kDeviceUsbIdPrefix);
    ASSERT_TRUE(monitor);
    EXPECT_GE(monitor->Fd(), 0);
    EXPECT_FALSE(monitor->TakeDeviceEvents());
}
#endif

TEST(MakeUsbInventory, SettingOverridesEveryAnswer) {
    struct Case {
        const char* setting;
        bool deviceIsVirtual;
        bool present;
    };
    const Case cases[] = {{"present", false, true},
                          {"absent", true, false},
                          {"present", true, true},
                          {"", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(MakeUsbInventory(c.setting, c.deviceIsVirtual)
                      ->HasDeviceWithIdPrefix(kDeviceUsbIdPrefix),
                  c.present);
    }
}

TEST(MakeUsbInventory, UnknownSettingIsRefusedByName) {
    try {
        MakeUsbInventory("yes", false);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"yes\""), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(kUsbInventoryVariable), std::string::npos)
            << error.what();
    }
}

TEST(SystemUsbInventory, AnswersWithoutAnyDeviceOfThatId) {
    const std::unique_ptr<UsbInventory> inventory = MakeSystemUsbInventory();
    EXPECT_FALSE(inventory->HasDeviceWithIdPrefix("USB\\VID_ZZZZ"));
}

}  // namespace
}  // namespace tavrix
