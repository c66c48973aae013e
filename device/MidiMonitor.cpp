// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/MidiMonitor.h"

#include "midi/TMidiOutput.h"

namespace tavrix {

namespace {

constexpr uint8_t kActiveSensing = 0xFE;
constexpr uint8_t kFirstNoteStatus = 0x80;
constexpr uint8_t kLastNoteStatus = 0x9F;

constexpr uint32_t Pack(uint8_t status, uint8_t data1, uint8_t data2) {
    return uint32_t{status} | uint32_t{data1} << 8 | uint32_t{data2} << 16;
}

constexpr MidiShortMessage Unpack(uint32_t word) {
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
            static_cast<uint8_t>(word >> 16)};
}

}  // namespace

MidiMonitor::MidiMonitor(midi::TMidiOutput& output, const LinkState& link, WindowThread& window,
                         MonitorView& view)
    : output_(output), link_(link), window_(window), view_(view) {}

void MidiMonitor::HandleMidiData(int32_t /*Port*/, uint8_t Status, uint8_t Data1,
                                 uint8_t Data2) noexcept {
    if (Status == kActiveSensing) return;
    last_.store(Pack(Status, Data1, Data2));
    // The forward goes first: the display may wait, the note may not. Without a synthesizer
    // that discovery found nothing is forwarded: the first versions sent the notes to output
    // port 0 then, which can be the device itself or any other program; not to be restored.
    if (IsNoteMessage(Status) && link_.GsPortFound.load() && !output_.RoutesNotesInSystem()) {
        output_.SendShortMessage(link_.GsPort.load(), Status, Data1, Data2);
    }
    ScheduleDisplay();
}

void MidiMonitor::CmbDataDisClick() {
    ShowLastMessage();
}

MidiShortMessage MidiMonitor::LastMessage() const noexcept {
    return Unpack(last_.load());
}

bool MidiMonitor::IsNoteMessage(uint8_t status) noexcept {
    return status >= kFirstNoteStatus && status <= kLastNoteStatus;
}

void MidiMonitor::ScheduleDisplay() noexcept {
    // Only the call that raises the flag posts; while a task waits, later messages just replace
    // the last message, which that task will show.
    if (displayPending_.exchange(true)) return;
    try {
        window_.Post([this] { ShowPendingMessage(); });
    } catch (...) {
        // Nothing was queued (out of memory): lower the flag so that the next message tries
        // again instead of leaving the display frozen.
        displayPending_.store(false);
    }
}

void MidiMonitor::ShowPendingMessage() {
    // Lower the flag before reading: a message stored after this point posts a new task, and
    // one stored before it is the one read below. All accesses are sequentially consistent,
    // which makes that so.
    displayPending_.store(false);
    ShowLastMessage();
    view_.MessageArrived(LastMessage());
}

void MidiMonitor::ShowLastMessage() {
    if (auto texts = MonitorDisplay(view_.MonitorBaseIndex(), LastMessage())) {
        view_.ShowMonitorTexts(*texts);
    }
}

}  // namespace tavrix
