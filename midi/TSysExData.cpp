// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/TSysExData.h"

namespace tavrix::midi {

void TSysExData::ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept {
    MidiDataHandler* handler = handlers_.OnMidiData;
    if (handler == nullptr) return;
    try {
        handler->HandleMidiData(index_.load(), status, data1, data2);
    } catch (...) {
        // Nothing may leave the system's input thread.
    }
}

void TSysExData::SysExPiece(std::span<const uint8_t> piece) noexcept {
    SysExDataHandler* handler = handlers_.OnSysExData;
    if (handler == nullptr) return;
    try {
        handler->HandleSysExData(index_.load(), piece);
    } catch (...) {
        // A failing handler must not stop the port.
    }
}

}  // namespace tavrix::midi
