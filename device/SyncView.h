// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <string>

#include "device/DocumentView.h"
#include "document/ParameterArea.h"
#include "model/ParaTable.h"

namespace tavrix {

// The two directions of synchronisation, each with its own timer and progress bar: ToDevice
// is SYNC TO FW and RESET (TimerSyncFW, ProBarToFW), ToEditor is SYNC TO PC (TimerSyncPC,
// ProBarToPC).
enum class SyncDirection { ToDevice, ToEditor };

// What the synchronisation commands need of the window: its boxes and questions, its progress
// bars and timers, and the refresh after a reset. Called on the window's thread only.
class SyncView : public DocumentView {
  public:
    // Modal Yes/No question captioned "Hint"; true only when the user answers Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // Modal information box with one OK button; returns when it is closed. The window's timers
    // keep ticking while it is open.
    virtual void ShowInformation(const std::string& text) = 0;
    // Sets the direction's progress bar (range 0..100).
    virtual void SetSyncProgress(SyncDirection direction, int32_t position) = 0;
    // Switches the direction's 100 ms watcher timer on or off. Switching on a timer that is
    // on already leaves its pace alone.
    virtual void SetSyncTimer(SyncDirection direction, bool on) = 0;
    // What the parameter area and the eight global boxes hold now: the edits a commit takes.
    virtual ParameterArea ReadParameterArea() const = 0;
    virtual GlobalSettings ReadGlobalBoxes() const = 0;
    // A watcher gave up without the device's answer; text says what that left. The window
    // shows it in an information box; a caller that reports the silence its own way, as the
    // command line does, ignores it.
    virtual void ShowDeviceSilent(const std::string& /*text*/) {}
};

}  // namespace tavrix
