// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QTemporaryDir>
#include <optional>

#include "app/EditorConfiguration.h"

namespace tavrix {

// The editor on the JACK server the clients of this process use, in folder, as a system whose
// USB inventory lists the device.
inline EditorConfiguration EditorOnJack(const QTemporaryDir& folder) {
    return {.programFolder = folder.path().toStdString() + "/",
            .device = {.midiBackend = "jack", .usbInventory = "present"},
            .presetPath = std::nullopt};
}

}  // namespace tavrix
