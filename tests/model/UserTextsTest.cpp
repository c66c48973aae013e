// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "model/UserTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrix {
namespace {

// The code and the tests share these texts, so a changed text would pass every other test:
// here each is held against the text the user knows, blanks counted.
TEST(UserTextsTest, BoxTextsKeepTheirBlanks) {
    struct Case {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {kResetEditorQuestion, "     Do you want to reset Editor software data?    "},
        {kSavedText, "       Save the data successfully.     "},
        {kDisconnectedText, "       The Device is disconnected, please check!     "},
        {kSyncToEditorQuestion,
         "    Do you want to synchronize device  data to Editor software?    "},
        {kSyncToDeviceQuestion, "   Do you want to synchronize data to the device firmware?   "},
        {kResetDeviceQuestion, "Do you want to reset the factory parameters?"},
        {kSyncToDeviceSuccess, "      Editor data successfully synchronized to the device.     "},
        {kSyncToEditorSuccess,
         "      Device data successfully synchronized to the Editor software.     "},
        {kApplicationTitle, "ZVX508"},
        {kWindowCaption, "Tavrix-Q7 MIDI Editor V0.2"},
        {kNoName, "[NAME]"},
        {kConnectText, "Connect"},
        {kDisconnectText, "Disconnect"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace tavrix
