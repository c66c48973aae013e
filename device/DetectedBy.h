// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

namespace tavrix {

// How discovery found the device's ports (the link's DetectMode).
enum class DetectedBy : int32_t {
    // No port of the device found, or discovery has not run.
    NoPort,
    // The first output port named "Tavrix-Q7" exactly, and every input port of that name.
    ExactName,
    // Every port whose name begins with "USB": any of them may be the device, so the identity
    // reply tells which output port is its own.
    UsbPrefix,
};

}  // namespace tavrix
