// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

namespace tavrix {

// The texts the editor shows its user and the colours of its window, for the code that shows
// them and the tests that look for them. The blanks around the box texts are part of them: the
// boxes centre their text, and users and their scripts know the texts as they are. Kept as
// they are, blanks and doubled blank ("device  data") included; do not tidy them.

// The application's title: task bar entry and caption of the information and error boxes.
inline constexpr const char* kApplicationTitle = "ZVX508";
// Caption of the editor window.
inline constexpr const char* kWindowCaption = "Tavrix-Q7 MIDI Editor V0.2";

// What the name box holds when the user has left it empty.
inline constexpr const char* kNoName = "[NAME]";

// The file commands.
inline constexpr const char* kResetEditorQuestion =
    "     Do you want to reset Editor software data?    ";
inline constexpr const char* kSavedText = "       Save the data successfully.     ";
// Asked by EXPORT before it replaces a file the user did not name, after the file's name.
inline constexpr const char* kReplaceUnnamedFileQuestion =
    " already exists.\nDo you want to replace it?";

// The synchronisation commands.
inline constexpr const char* kDisconnectedText =
    "       The Device is disconnected, please check!     ";
inline constexpr const char* kSyncToEditorQuestion =
    "    Do you want to synchronize device  data to Editor software?    ";
inline constexpr const char* kSyncToDeviceQuestion =
    "   Do you want to synchronize data to the device firmware?   ";
inline constexpr const char* kResetDeviceQuestion = "Do you want to reset the factory parameters?";
inline constexpr const char* kSyncToDeviceSuccess =
    "      Editor data successfully synchronized to the device.     ";
inline constexpr const char* kSyncToEditorSuccess =
    "      Device data successfully synchronized to the Editor software.     ";
// What the window says when a watcher gave up without the device's answer.
inline constexpr const char* kDeviceSilentText =
    "The device did not answer; nothing was changed on it.";
inline constexpr const char* kDeviceSilentOnReadText =
    "The device did not answer; the editor's data is unchanged.";

// The connection indicator LbConnect.
inline constexpr const char* kConnectText = "Connect";
inline constexpr const char* kDisconnectText = "Disconnect";

// The window's colours, 0xRRGGBB.
inline constexpr uint32_t kWindowColour = 0x231916;
inline constexpr uint32_t kPanelColour = 0x212721;
inline constexpr uint32_t kSilverColour = 0xC0C0C0;
inline constexpr uint32_t kBankAColour = 0x5BF0E1;
inline constexpr uint32_t kBankBColour = 0xF372ED;
inline constexpr uint32_t kDisplayColour = 0x3F3A39;
inline constexpr uint32_t kRedColour = 0xFF0000;
inline constexpr uint32_t kLimeColour = 0x00FF00;
inline constexpr uint32_t kWhiteColour = 0xFFFFFF;
inline constexpr uint32_t kBlackColour = 0x000000;
inline constexpr uint32_t kConnectColour = kLimeColour;
inline constexpr uint32_t kDisconnectColour = kRedColour;

}  // namespace tavrix
