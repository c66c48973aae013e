// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

#include "device/DocumentView.h"
#include "device/LinkState.h"
#include "device/SysExCodec.h"
#include "device/WindowThread.h"
#include "document/SyncDocument.h"

namespace tavrix {

// Receives every SysEx message of the open input ports and keeps the last one as SysExTokens.
// Recognises the device's three answers: the identity reply (takes the device's output port
// while DetectMode is UsbPrefix), the dump acknowledgement (FwAck := true) and the device dump
// (read into the table on the window's thread, the window refreshed, then DumpReceived :=
// true). A device
// dump with a data byte of 80 hex or more changes nothing.
//
// Threads: HandleSysExData runs on the MIDI input thread and holds SysExLock for each whole
// run. The document and its view belong to the window's thread; the receiver touches them only
// from tasks it posts there. The token accessors take SysExLock and may be called from any
// thread. The link state, the window thread, the document and the view must outlive the
// receiver, and the receiver must outlive every task it posted.
class SysExReceiver {
  public:
    // The output port that reaches the device whose identity reply came in on input port
    // Port, if any.
    using ReplyPortLookup = std::function<std::optional<int32_t>(int32_t Port)>;

    SysExReceiver(LinkState& link, WindowThread& window, SyncDocument& document,
                  DocumentView& view);
    SysExReceiver(const SysExReceiver&) = delete;
    SysExReceiver& operator=(const SysExReceiver&) = delete;

    // Set by discovery, again whenever the port lists change; under SysExLock, so input ports
    // may be open meanwhile.
    void SetReplyPortLookup(ReplyPortLookup lookup);
    // Runs on the window's thread after each identity reply that came in (empty: none).
    void SetIdentityReplyListener(std::function<void()> listener);

    // Told on the MIDI input thread after each message has been taken in (the flags set, a
    // dump's task posted), outside SysExLock; must not block. For a caller that waits for the
    // device's answer instead of looking on a timer's tick; set it before any input port opens.
    void SetMessageListener(std::function<void()> listener);

    // The OnSysExData handler. Reads Stream only during the call; lets no exception out.
    void HandleSysExData(int32_t Port, std::span<const uint8_t> Stream) noexcept;

    // If the tokens hold an identity reply: its firmware version (minor + 100 * major), and
    // token 1 emptied so that the same reply is not taken twice. One step under SysExLock.
    std::optional<int32_t> TakeIdentityReply();

    SysExTokens Tokens() const;
    int32_t SysExPort() const;

  private:
    void IdentityReplyStep();
    // Reads the block from the message's own bytes, which the tokens hold too.
    void AnalysisData(std::span<const uint8_t> Stream);

    LinkState& link_;
    WindowThread& window_;
    SyncDocument& document_;
    DocumentView& view_;
    ReplyPortLookup replyPortLookup_;
    std::function<void()> identityReplyListener_;
    std::function<void()> messageListener_;

    // SysExLock: held for each whole run of the handler and by the token accessors.
    mutable std::mutex sysExLock_;
    SysExTokens sysExTokens_;
    int32_t sysExPort_ = 0;
};

}  // namespace tavrix
