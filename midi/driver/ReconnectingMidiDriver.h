// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// A MIDI system that may go away and come back while the editor runs: a JACK server that is
// stopped and started again. While the system is gone it lists no ports and opens none, so
// that discovery sees every port go; a thread of its own asks for the system again at a calm
// rate, and once one answers the new system's ports are listed and a port change is
// reported, so that discovery takes them. Ports opened on the system that went away stay
// valid objects (their calls fail) until they are closed; the system is asked for again only
// once they are all gone, since the lost system must go before a new one comes.
//
// Every member may be called from any thread.
class ReconnectingMidiDriver final : public MidiDriver {
  public:
    // Opens the system again; null while none answers. Called on this driver's thread; must
    // not throw and should fail quietly (each retry would print otherwise).
    using Opener = std::function<std::unique_ptr<MidiDriver>()>;

    static constexpr std::chrono::milliseconds kRetryInterval{2000};

    ReconnectingMidiDriver(std::unique_ptr<MidiDriver> first, Opener reopen,
                           std::chrono::milliseconds retryInterval = kRetryInterval);
    // Stops the retries. Every port must be closed before.
    ~ReconnectingMidiDriver() override;
    ReconnectingMidiDriver(const ReconnectingMidiDriver&) = delete;
    ReconnectingMidiDriver& operator=(const ReconnectingMidiDriver&) = delete;

    MidiResult ListInputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                         std::unique_ptr<MidiInputPort>& port) override;
    MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) override;
    bool RouteNotesTo(MidiOutputPort* target) override;
    // Publishes on the system now; kMidiNoDriver while it is gone. The ports live on that
    // system, as opened ports do: when it goes away they stay valid objects whose calls fail,
    // and they are not published again on the system that comes back. The caller publishes
    // anew there, once the old ports are closed.
    MidiResult PublishDevice(const DevicePortNames& names, MidiReceiver& receiver,
                             std::unique_ptr<MidiInputPort>& input,
                             std::unique_ptr<MidiOutputPort>& output) override;
    // Reports the system's own port changes, its loss and its return.
    bool NotifyPortChanges(std::function<void()> changed) override;
    uint64_t DroppedInput() const override;
    bool Lost() const override;

  private:
    class InputPort;
    class OutputPort;

    // The system now, null while it is gone.
    std::shared_ptr<MidiDriver> Current() const;
    // Makes system the current one, shared with the ports that will be opened on it. Called
    // with mutex_ held, or before the retry thread starts.
    void Adopt(std::unique_ptr<MidiDriver> system);
    void Listen(MidiDriver& system);
    void SystemChanged();
    void ReportChange();
    void Retry();

    const Opener reopen_;
    const std::chrono::milliseconds retryInterval_;

    mutable std::mutex mutex_;  // guards current_, currentDestroyed_, changed_ and stop_
    std::condition_variable wake_;
    std::shared_ptr<MidiDriver> current_;
    // True once the current system's destructor has returned: a weak pointer expires before
    // the destructor runs, and the next system must not be opened while the last one closes.
    std::shared_ptr<std::atomic<bool>> currentDestroyed_;
    std::function<void()> changed_;
    bool stop_ = false;
    std::thread retry_;
};

}  // namespace tavrix::midi
