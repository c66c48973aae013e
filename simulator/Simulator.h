// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "device/VirtualTavrixQ7.h"
#include "simulator/DeviceOutput.h"
#include "simulator/MessageLog.h"
#include "simulator/SimulatorCommand.h"

namespace tavrix::simulator {

// The simulator's behaviour without its transport: what comes from the editor is logged and
// answered by the device model, what the user types plays the model's controls or changes
// its state, and every message sent is logged. All calls on the main thread.
class Simulator {
  public:
    Simulator(VirtualTavrixQ7& device, DeviceOutput& output, MessageLog& log);

    // One message from the editor.
    void Receive(std::span<const uint8_t> message);

    enum class Next { Continue, Stop };
    // Runs one parsed command; Stop only for Quit.
    Next Execute(const SimulatorCommand& command);

  private:
    void KeepHeldField(const ParameterBlock& before);
    void SendAll(const std::vector<VirtualTavrixQ7::Message>& messages);

    VirtualTavrixQ7& device_;
    DeviceOutput& output_;
    MessageLog& log_;
    std::optional<KeepField::Field> kept_;
};

}  // namespace tavrix::simulator
