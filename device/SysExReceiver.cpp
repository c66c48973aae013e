// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/SysExReceiver.h"

#include <utility>

namespace tavrix {

SysExReceiver::SysExReceiver(LinkState& link, WindowThread& window, SyncDocument& document,
                             DocumentView& view)
    : link_(link), window_(window), document_(document), view_(view) {}

void SysExReceiver::SetReplyPortLookup(ReplyPortLookup lookup) {
    std::lock_guard lock(sysExLock_);
    replyPortLookup_ = std::move(lookup);
}

void SysExReceiver::SetIdentityReplyListener(std::function<void()> listener) {
    std::lock_guard lock(sysExLock_);
    identityReplyListener_ = std::move(listener);
}

void SysExReceiver::SetMessageListener(std::function<void()> listener) {
    std::lock_guard lock(sysExLock_);
    messageListener_ = std::move(listener);
}

void SysExReceiver::HandleSysExData(int32_t Port, std::span<const uint8_t> Stream) noexcept {
    try {
        std::function<void()> listener;
        {
            std::lock_guard lock(sysExLock_);
            sysExPort_ = Port;
            SplitIntoTokens(Stream, sysExTokens_);
            // The tokens at positions 1 and 3 let a message pass at most one of these tests.
            if (IsIdentityReply(sysExTokens_)) {
                IdentityReplyStep();
                if (identityReplyListener_) window_.Post(identityReplyListener_);
            }
            if (IsDumpAcknowledgement(sysExTokens_)) link_.FwAck = true;
            if (IsDeviceDump(sysExTokens_)) AnalysisData(Stream);
            listener = messageListener_;
        }
        if (listener) listener();
    } catch (...) {
        // Nothing on the MIDI thread could report it, and the port layer expects no
        // exception from a handler: the message is dropped. The lock is already released.
    }
}

void SysExReceiver::IdentityReplyStep() {
    if (link_.DetectMode != DetectedBy::UsbPrefix || !replyPortLookup_) return;
    if (const std::optional<int32_t> port = replyPortLookup_(sysExPort_)) {
        link_.DevicePort = *port;
    }
}

// A device dump is taken whether or not SYNC TO PC waits for one, and it replaces edits that
// were not committed. Kept on purpose: a dump that comes after its watcher gave up still
// reaches the table and the window.
void SysExReceiver::AnalysisData(std::span<const uint8_t> Stream) {
    const std::optional<ParameterBlock> block = ParameterBlockOfDump(Stream);
    if (!block) return;
    // The block travels by value: the table is written on the window's thread only, so a
    // reader there never sees half of a dump, and DumpReceived is set once the window shows
    // the new values.
    window_.Post([this, block = *block] {
        StoreParameterBlock(block, document_.Table());
        view_.RegainData();
        link_.DumpReceived = true;
    });
}

// Only the last message counts, whatever port it came on and however the device was found: a
// reply followed by another message before the poll's tick is missed. Kept on purpose; the
// poll asks again on its next tick.
std::optional<int32_t> SysExReceiver::TakeIdentityReply() {
    std::lock_guard lock(sysExLock_);
    if (!IsIdentityReply(sysExTokens_)) return std::nullopt;
    const int32_t version = FirmwareVersionFromTokens(sysExTokens_);
    sysExTokens_[1].reset();
    return version;
}

SysExTokens SysExReceiver::Tokens() const {
    std::lock_guard lock(sysExLock_);
    return sysExTokens_;
}

int32_t SysExReceiver::SysExPort() const {
    std::lock_guard lock(sysExLock_);
    return sysExPort_;
}

}  // namespace tavrix
