// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "cli/CliOptions.h"
#include "cli/CliProgram.h"
#include "cli/ConnectedDevice.h"

namespace tavrix::cli {

// The commands that talk to the device: list, identify, pull, push, reset. Each returns the
// exit status; failures reach the caller as exceptions whose text names them.
int RunDeviceCommand(const CliOptions& options, CliConsole& console, DeviceSession& device);

// Discovery and the identity poll. Throws when no device answers.
DeviceIdentity IdentifiedDevice(DeviceSession& device);

// The device's table, read into a copy of base: the fields the dump does not carry keep
// base's values. Throws when the device does not answer.
ParaTable PullDeviceTable(DeviceSession& device, const ParaTable& base);

}  // namespace tavrix::cli
