// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstdint>

#include "device/LinkState.h"
#include "device/MonitorDisplay.h"
#include "device/MonitorView.h"
#include "device/WindowThread.h"
#include "midi/MidiInputHandlers.h"

namespace tavrix {

namespace midi {
class TMidiOutput;
}

// The live monitor and thru: shows the last short message that arrived on any input port and
// forwards note-off and note-on messages unchanged to the system's synthesizer (itself, unless
// the MIDI system routes them there within its own cycle).
//
// HandleMidiData runs on the MIDI input thread; everything else on the window's thread. The
// monitor keeps references to the output list, the link state, the window thread and the
// view, which must outlive it; the tasks it posts refer to it, so it must also outlive every
// task still waiting in the window's queue.
class MidiMonitor final : public midi::MidiDataHandler {
  public:
    MidiMonitor(midi::TMidiOutput& output, const LinkState& link, WindowThread& window,
                MonitorView& view);

    MidiMonitor(const MidiMonitor&) = delete;
    MidiMonitor& operator=(const MidiMonitor&) = delete;

    // The input list's short-message handler; Port is not used. Active Sensing (0xFE) is
    // ignored entirely. Any other message becomes the last message, a note-off or note-on
    // (0x80..0x9F) goes at once to the synthesizer port when discovery found one, and the
    // display is handed to the window's thread. At most one display task waits in the window's
    // queue whatever the input rate; it shows the latest message when it runs. Never blocks on
    // the window and never throws.
    void HandleMidiData(int32_t Port, uint8_t Status, uint8_t Data1,
                        uint8_t Data2) noexcept override;

    // Click on the base selector: shows the last message in the chosen base (three zeros
    // before any message has arrived).
    void CmbDataDisClick();

    // The last message handled; its three bytes always belong to one message.
    MidiShortMessage LastMessage() const noexcept;

  private:
    static bool IsNoteMessage(uint8_t status) noexcept;
    void ScheduleDisplay() noexcept;
    void ShowPendingMessage();
    void ShowLastMessage();

    midi::TMidiOutput& output_;
    const LinkState& link_;
    WindowThread& window_;
    MonitorView& view_;

    // Status in bits 0..7, Data1 in bits 8..15, Data2 in bits 16..23: one word, so that a
    // reader never sees bytes of two different messages.
    std::atomic<uint32_t> last_{0};
    // True from the post of a display task until that task starts.
    std::atomic<bool> displayPending_{false};
};

}  // namespace tavrix
