// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/DeviceSession.h"

#include <atomic>
#include <chrono>
#include <string_view>

#include "cli/CliEventLoop.h"
#include "device/ConnectionView.h"
#include "device/DeviceConnection.h"
#include "device/LinkState.h"
#include "device/SyncCommands.h"
#include "device/SysExReceiver.h"
#include "midi/MidiInputHandlers.h"
#include "midi/MidiPorts.h"
#include "model/ResetPara.h"
#include "usb/UsbInventory.h"

namespace tavrix::cli {
namespace {

using Clock = CliEventLoop::Clock;

// The editor's timer periods: the identity poll repeats its request at this pace, and each
// period of a watcher is one of its ticks toward its limit.
constexpr std::chrono::milliseconds kIdentityPollPeriod{300};
constexpr std::chrono::milliseconds kSyncWatchPeriod{100};

// The system's inventory, its last answer kept: discovery asks it once, and a session that
// found no device tells why.
class RecordedUsbInventory final : public UsbInventory {
  public:
    explicit RecordedUsbInventory(UsbInventory& system) : system_(system) {}
    bool HasDeviceWithIdPrefix(std::string_view prefix) override {
        asked = true;
        present = system_.HasDeviceWithIdPrefix(prefix);
        return present;
    }

    bool asked = false;
    bool present = false;

  private:
    UsbInventory& system_;
};

// The command line shows no live MIDI: short messages from the device are dropped.
class IgnoredShortMessages final : public midi::MidiDataHandler {
  public:
    void HandleMidiData(int32_t, uint8_t, uint8_t, uint8_t) override {}
};

// What discovery and the identity poll show, kept for the session's answers.
class RecordedConnection final : public ConnectionView {
  public:
    void SetInputPortItems(const std::vector<std::string>&) override {}
    void SetOutputPortItems(const std::vector<std::string>&) override {}
    void CheckInputPortItem(int32_t) override {}
    void CheckOutputPortItem(int32_t) override {}
    // The label's text is the sign of a connection. Any text other than kConnectText sets
    // connected back to false, so the flag follows the latest label.
    void ShowConnectLabel(std::string_view text, uint32_t) override {
        connected = text == kConnectText;
    }
    void ShowVersionText(std::string_view text) override { versionText = text; }
    void ShowUsbNum(std::string_view) override {}
    void SetTimer3Enabled(bool enabled) override { identityPolling = enabled; }
    void StopTimerCheckUsb() override {}
    void StartTimerCheckUsb() override {}

    bool connected = false;
    bool identityPolling = false;
    std::string versionText;
};

// The window's side of the synchronisation commands. The command line is the user's Yes for
// pull and push; RESET asks through the session's confirmation. The box that a watcher's tick
// opens is the success report; one opened by the command itself is its refusal.
class CommandLineSync final : public SyncView, public SyncDocument {
  public:
    bool AskYesNo(const std::string& text) override {
        // An empty confirm leaves declined false, which answers Yes without asking; pull and push
        // rely on this. With a confirm set, its no becomes declined, which RequireAnswer turns
        // into the cancelled message.
        declined = confirm && !confirm(text);
        return !declined;
    }
    void ShowInformation(const std::string& text) override {
        information = text;
        // Text shown outside a tick is kept as the message but does not count as an answer, so a
        // refusal ends with answered false and its reason in information.
        if (ticking) answered = true;
    }
    // No progress bar on a command line.
    void SetSyncProgress(SyncDirection, int32_t) override {}
    // Both directions share one flag, which is enough because one command runs at a time. Watch
    // loops for as long as it is set.
    void SetSyncTimer(SyncDirection, bool on) override { watching = on; }
    // There is no window to refresh, and no widgets whose edits could wait for a commit.
    void RegainData() override {}
    ParameterArea ReadParameterArea() const override { return {}; }
    GlobalSettings ReadGlobalBoxes() const override { return {}; }

    void SaveCurrentPara(const ParameterArea&, const GlobalSettings&) override {}
    void ResetPara() override { ResetParaTable(table); }
    // The preset file a push sends stays as the user wrote it.
    void SaveParaToFile() const override {}
    ParaTable& Table() override { return table; }
    const ParaTable& Table() const override { return table; }
    int32_t CurrentControl() const override { return currentControl; }
    void SetCurrentControl(int32_t control) override { currentControl = control; }

    // Clears what the last command left behind. It must run before the command's click handler,
    // because the handler may set watching, declined or information, and a later call would wipe
    // them.
    void Begin(Confirmation confirmation) {
        confirm = std::move(confirmation);
        information.clear();
        answered = false;
        declined = false;
        watching = false;
    }

    ParaTable table;
    int32_t currentControl = kSliderControl;
    Confirmation confirm;
    std::string information;
    bool ticking = false;
    bool answered = false;
    bool declined = false;
    bool watching = false;
};

}  // namespace

struct DeviceSession::Link {
    Link(midi::MidiDriver& services, UsbInventory& systemUsb)
        : usb(systemUsb),
          ports(std::make_unique<midi::MidiPorts>(services)),
          receiver(state, loop, sync, sync),
          connection(*ports, usb, state, receiver, shortMessages, view),
          commands(ports->MidiOutput(), state, sync, sync) {
        receiver.SetMessageListener([this] { loop.Wake(); });
    }

    // Runs the watcher until it stops: a tick as soon as answer is set, else one a period.
    template <typename Tick>
    SyncOutcome Watch(const std::atomic<bool>& answer, Tick tick) {
        while (sync.watching) {
            loop.RunUntil([&answer] { return answer.load(); }, Clock::now() + kSyncWatchPeriod);
            sync.ticking = true;
            tick();
            sync.ticking = false;
        }
        return {sync.answered, sync.declined, sync.information};
    }

    bool IdentityReplyWaiting() const { return IsIdentityReply(receiver.Tokens()); }

    IdentityFailure WhyNotAsked() const {
        return usb.asked && !usb.present ? IdentityFailure::NotPluggedIn
                                         : IdentityFailure::NoDevicePort;
    }

    CliEventLoop loop;
    RecordedUsbInventory usb;
    LinkState state;
    RecordedConnection view;
    CommandLineSync sync;
    std::unique_ptr<midi::MidiPorts> ports;
    SysExReceiver receiver;
    IgnoredShortMessages shortMessages;
    DeviceConnection connection;
    SyncCommands commands;
    std::optional<PortListing> listing;
};

DeviceSession::DeviceSession(midi::MidiDriver& services, UsbInventory& usb)
    : link_(std::make_unique<Link>(services, usb)) {}

DeviceSession::~DeviceSession() {
    // Left to the default order, the ports would go after the receiver and connection, since they
    // are declared earlier. Resetting them first keeps a MIDI callback from reaching destroyed
    // parts.
    link_->ports.reset();
}

PortListing DeviceSession::Discover() {
    if (link_->listing) return *link_->listing;
    link_->connection.Discover();
    PortListing listing;
    const auto list = [](midi::TMidiDevices& ports, const std::vector<bool>& marks) {
        std::vector<PortListing::Port> named;
        for (int32_t i = 0; i < ports.Count(); ++i) {
            const auto index = static_cast<std::size_t>(i);
            // The marks may be fewer than the ports; a port without a mark counts as unmarked.
            const bool marked = index < marks.size() && marks[index];
            named.push_back({ports.Name(i), marked, false});
        }
        return named;
    };
    listing.inputs = list(link_->ports->MidiInput(), link_->connection.InputMarks());
    listing.outputs = list(link_->ports->MidiOutput(), link_->connection.OutputMarks());
    const auto synthesizer = static_cast<std::size_t>(link_->state.GsPort.load());
    // The port number counts only when GsPortFound is set, and the range check guards the index.
    // Input ports are never flagged as synthesizer.
    if (link_->state.GsPortFound && synthesizer < listing.outputs.size()) {
        listing.outputs[synthesizer].synthesizer = true;
    }
    link_->listing = listing;
    return listing;
}

std::variant<DeviceIdentity, IdentityFailure> DeviceSession::Identify() {
    const PortListing listing = Discover();
    if (!link_->view.identityPolling && !link_->view.connected) return link_->WhyNotAsked();
    // The requests go out at the poll's pace and within its limit; a reply is taken the moment
    // it is in, without the request of one more tick.
    while (link_->view.identityPolling && !link_->view.connected) {
        const bool replied = link_->loop.RunUntil([this] { return link_->IdentityReplyWaiting(); },
                                                  Clock::now() + kIdentityPollPeriod);
        if (!replied || !link_->connection.AcceptIdentityReply()) link_->connection.Timer3Timer();
    }
    if (!link_->view.connected) return IdentityFailure::NoAnswer;
    const auto port = static_cast<std::size_t>(link_->state.DevicePort.load());
    return DeviceIdentity{port < listing.outputs.size() ? listing.outputs[port].name : "",
                          link_->view.versionText};
}

SyncOutcome DeviceSession::Pull(ParaTable& table) {
    link_->sync.table = table;
    link_->sync.Begin({});
    link_->commands.BtnSyncPcClick();
    SyncOutcome outcome =
        link_->Watch(link_->state.DumpReceived, [this] { link_->commands.TimerSyncPCTimer(); });
    table = link_->sync.table;
    return outcome;
}

SyncOutcome DeviceSession::Push(const ParaTable& table) {
    link_->sync.table = table;
    link_->sync.Begin({});
    link_->commands.BtnSyncFwClick();
    return link_->Watch(link_->state.FwAck, [this] { link_->commands.TimerSyncFWTimer(); });
}

SyncOutcome DeviceSession::Reset(const Confirmation& confirm) {
    link_->sync.Begin(confirm);
    link_->commands.BtnResetClick();
    return link_->Watch(link_->state.FwAck, [this] { link_->commands.TimerSyncFWTimer(); });
}

}  // namespace tavrix::cli
