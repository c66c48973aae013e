/*
 * Tests the three steps that decide whether the device counts as plugged in: the hardware id is
 * formed and matched against a prefix, the environment setting answers in place of the machine,
 * and the system's own inventory is asked. The setting must be in place before MakeUsbInventory
 * runs and stay until the answer has been read.
 */
#include "device/UsbInventory.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "device/UsbHardwareId.h"
#include "tests/support/ScopedEnvironmentVariable.h"

namespace tavrix {
namespace {

TEST(UsbHardwareId, FormedAsTheDevicesPrefixIsWritten) {
    EXPECT_EQ(UsbHardwareId("5e3a", "2b7c"), "USB\\VID_5E3A&PID_2B7C");
    EXPECT_TRUE(HardwareIdHasPrefix(UsbHardwareId("5e3a", "2b7c"), kDeviceUsbIdPrefix));
    EXPECT_TRUE(HardwareIdHasPrefix("USB\\VID_5E3A&PID_2B7C\\5&1A2B", kDeviceUsbIdPrefix));

    // The last digit differs, one digit is missing, the text is empty, the case is lower and the
    // bus name differs: the match needs the whole prefix, letter for letter.
    const char* others[] = {"USB\\VID_5E3A&PID_2B7D", "USB\\VID_5E3A&PID_2B7", "",
                            "usb\\vid_5e3a&pid_2b7c", "HID\\VID_5E3A&PID_2B7C"};
    for (const char* id : others) {
        EXPECT_FALSE(HardwareIdHasPrefix(id, kDeviceUsbIdPrefix)) << id;
    }
}

// Sets TAVRIX_Q7_USB for one scope and puts the old value back.
class ScopedUsbSetting : public testing::ScopedEnvironmentVariable {
  public:
    explicit ScopedUsbSetting(const std::optional<std::string>& value)
        : ScopedEnvironmentVariable("TAVRIX_Q7_USB", value) {}
};

TEST(MakeUsbInventory, SettingOverridesEveryAnswer) {
    struct Case {
        std::optional<std::string> setting;
        bool deviceIsVirtual;
        bool present;
    };
    // "present" and "absent" win over deviceIsVirtual; an unset or an empty setting lets a virtual
    // device count as present.
    const Case cases[] = {{"present", false, true},
                          {"absent", true, false},
                          {"present", true, true},
                          {std::nullopt, true, true},
                          {"", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.value_or("(unset)"));
        ScopedUsbSetting setting(c.setting);
        EXPECT_EQ(MakeUsbInventory(c.deviceIsVirtual)->HasDeviceWithIdPrefix(kDeviceUsbIdPrefix),
                  c.present);
    }
}

TEST(MakeUsbInventory, UnknownSettingIsRefusedByName) {
    ScopedUsbSetting setting(std::string("yes"));
    try {
        MakeUsbInventory(false);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The message must quote the refused value, so that the user can find it.
        EXPECT_NE(std::string(error.what()).find("\"yes\""), std::string::npos) << error.what();
    }
}

TEST(SystemUsbInventory, AnswersWithoutAnyDeviceOfThatId) {
    const std::unique_ptr<UsbInventory> inventory = MakeSystemUsbInventory();
    // Z is no hexadecimal digit, so no plugged-in device can match.
    EXPECT_FALSE(inventory->HasDeviceWithIdPrefix("USB\\VID_ZZZZ"));
}

}  // namespace
}  // namespace tavrix
