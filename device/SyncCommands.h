// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "device/LinkState.h"
#include "device/SyncView.h"
#include "device/SyncWatcher.h"
#include "document/SyncDocument.h"

namespace tavrix {

namespace midi {
class TMidiOutput;
}

// The three commands that exchange the control table with the device (SYNC TO PC, SYNC TO FW,
// RESET) and the two watchers that report the device's answer.
//
// All members run on the window's thread. The answer flags in LinkState are set on the MIDI
// input thread; each command clears its flag before it sends the message the device answers.
// The commands work on the document; the view shows their questions and progress and hands
// over the window's edits. The output list, the link state, the view and the document must
// outlive this object.
class SyncCommands {
  public:
    SyncCommands(midi::TMidiOutput& output, LinkState& link, SyncView& view,
                 SyncDocument& document);

    SyncCommands(const SyncCommands&) = delete;
    SyncCommands& operator=(const SyncCommands&) = delete;

    // SYNC TO PC: refused while disconnected; on Yes asks the device for its table and starts
    // the ToEditor watcher. Commits nothing and writes no file.
    void BtnSyncPcClick();
    // SYNC TO FW, in every connection state: on Yes commits the window's edits, sends the
    // parameter dump, starts the ToDevice watcher and writes the preset file. An error of the
    // commit leaves before anything is sent; an error of the file write leaves after the dump
    // was sent and the watcher started. Both reach the caller.
    void BtnSyncFwClick();
    // RESET: refused while disconnected; on Yes bounds CurrentControl into 1..21, loads the
    // factory table, shows it, sends its dump and starts the ToDevice watcher. Writes no file.
    void BtnResetClick();

    // Ticks of the two 100 ms watcher timers.
    void TimerSyncFWTimer();
    void TimerSyncPCTimer();

    const SyncWatcher& DeviceWatcher() const { return toDevice_; }
    const SyncWatcher& EditorWatcher() const { return toEditor_; }

  private:
    bool RefusedWhileDisconnected();
    void SendDumpAndWatch();

    midi::TMidiOutput& output_;
    LinkState& link_;
    SyncView& view_;
    SyncDocument& document_;
    SyncWatcher toDevice_;
    SyncWatcher toEditor_;
};

}  // namespace tavrix
