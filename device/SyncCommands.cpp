// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/SyncCommands.h"

#include <string>

#include "device/SysExCodec.h"
#include "midi/TMidiOutput.h"
#include "model/UserTexts.h"

namespace tavrix {

SyncCommands::SyncCommands(midi::TMidiOutput& output, LinkState& link, SyncView& view,
                           SyncDocument& document)
    : output_(output),
      link_(link),
      view_(view),
      document_(document),
      toDevice_(SyncDirection::ToDevice, link.FwAck, kSyncToDeviceSuccess, kDeviceSilentText, view),
      toEditor_(SyncDirection::ToEditor, link.DumpReceived, kSyncToEditorSuccess,
                kDeviceSilentOnReadText, view) {}

void SyncCommands::BtnSyncPcClick() {
    if (RefusedWhileDisconnected()) return;
    if (!view_.AskYesNo(kSyncToEditorQuestion)) return;
    link_.DumpReceived.store(false);
    output_.SendSysExText(link_.DevicePort.load(), DumpRequestText);
    toEditor_.Start();
}

// Unlike the two other commands it asks in every connection state. Kept on purpose although
// it looks like a missing check: the preset file is still written, and the port layer sends
// nothing to a port that is not open or while the probe finds input port 0 gone.
void SyncCommands::BtnSyncFwClick() {
    if (!view_.AskYesNo(kSyncToDeviceQuestion)) return;
    document_.SaveCurrentPara(view_.ReadParameterArea(), view_.ReadGlobalBoxes());
    SendDumpAndWatch();
    document_.SaveParaToFile();
}

// Writes no preset file, so the file keeps the table from before the reset. Kept on purpose
// although it looks like a forgotten save: the device gets the factory table, the preset file
// keeps the user's until NEW, SAVE or SYNC TO FW writes it.
void SyncCommands::BtnResetClick() {
    if (RefusedWhileDisconnected()) return;
    if (!view_.AskYesNo(kResetDeviceQuestion)) return;
    int32_t control = document_.CurrentControl();
    if (control > kControlCount) control = kControlCount;
    if (control < 1) control = 1;
    document_.SetCurrentControl(control);
    document_.ResetPara();
    view_.RegainData();
    SendDumpAndWatch();
}

void SyncCommands::TimerSyncFWTimer() {
    toDevice_.Tick();
}

void SyncCommands::TimerSyncPCTimer() {
    toEditor_.Tick();
}

bool SyncCommands::RefusedWhileDisconnected() {
    if (!link_.Disconnected.load()) return false;
    view_.ShowInformation(kDisconnectedText);
    return true;
}

void SyncCommands::SendDumpAndWatch() {
    const std::string dump = BuildDumpText(document_.Table());
    link_.FwAck.store(false);
    output_.SendSysExText(link_.DevicePort.load(), dump);
    toDevice_.Start();
}

}  // namespace tavrix
