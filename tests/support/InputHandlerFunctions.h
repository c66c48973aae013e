// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "midi/MidiInputHandlers.h"

namespace tavrix::testing {

// Both input handlers as functions, for tests and benchmarks that record or forward what the
// ports deliver; a function left empty drops its messages. Called on the MIDI thread.
class InputHandlerFunctions final : public midi::MidiDataHandler, public midi::SysExDataHandler {
  public:
    using MidiDataFunction =
        std::function<void(int32_t Port, uint8_t Status, uint8_t Data1, uint8_t Data2)>;
    using SysExDataFunction = std::function<void(int32_t Port, std::span<const uint8_t> Stream)>;

    void HandleMidiData(int32_t Port, uint8_t Status, uint8_t Data1, uint8_t Data2) override {
        if (onMidiData) onMidiData(Port, Status, Data1, Data2);
    }
    void HandleSysExData(int32_t Port, std::span<const uint8_t> Stream) override {
        if (onSysExData) onSysExData(Port, Stream);
    }

    // Makes both the input list's handlers; the functions may be set before or after, as long
    // as no port is open.
    void InstallOn(midi::MidiInputHandlers& input) {
        input.OnMidiData = this;
        input.OnSysExData = this;
    }

    MidiDataFunction onMidiData;
    SysExDataFunction onSysExData;
};

}  // namespace tavrix::testing
