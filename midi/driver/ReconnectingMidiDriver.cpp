// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/ReconnectingMidiDriver.h"

#include <utility>

namespace tavrix::midi {

// The ports keep the system they were opened on alive until they are gone themselves, since a
// system must outlive its ports; a system that went away is released with its last port.
class ReconnectingMidiDriver::InputPort final : public MidiInputPort {
  public:
    InputPort(std::shared_ptr<MidiDriver> system, std::unique_ptr<MidiInputPort> port)
        : system_(std::move(system)), port_(std::move(port)) {}
    MidiResult Close() override { return port_->Close(); }

  private:
    // Members are destroyed in reverse order, so port_ goes first and the system is still there
    // while it closes.
    std::shared_ptr<MidiDriver> system_;
    std::unique_ptr<MidiInputPort> port_;
};

// Wraps a port of the current system. System and Own let RouteNotesTo check which system the port
// belongs to and reach the wrapped port.
class ReconnectingMidiDriver::OutputPort final : public MidiOutputPort {
  public:
    OutputPort(std::shared_ptr<MidiDriver> system, std::unique_ptr<MidiOutputPort> port)
        : system_(std::move(system)), port_(std::move(port)) {}
    MidiResult Close() override { return port_->Close(); }

    const MidiDriver* System() const { return system_.get(); }
    MidiOutputPort* Own() const { return port_.get(); }

  protected:
    MidiResult Send(std::span<const uint8_t> message) override {
        if (message.empty()) return kMidiInvalidParam;
        // The wrapped port's Send is protected, so the message goes through its public calls.
        // Missing data bytes become 0: C0 05 is sent as SendShort(C0, 05, 0).
        if (message[0] == 0xF0) return port_->SendSysEx(message);
        return port_->SendShort(message[0], message.size() > 1 ? message[1] : 0,
                                message.size() > 2 ? message[2] : 0);
    }

  private:
    std::shared_ptr<MidiDriver> system_;
    std::unique_ptr<MidiOutputPort> port_;
};

ReconnectingMidiDriver::ReconnectingMidiDriver(std::unique_ptr<MidiDriver> first, Opener reopen,
                                               std::chrono::milliseconds retryInterval)
    : reopen_(std::move(reopen)), retryInterval_(retryInterval) {
    // Listening starts before the pointer is moved into Adopt. A loss reported in between wakes
    // nobody, but Retry tests Lost() itself before it first sleeps.
    if (first) Listen(*first);
    Adopt(std::move(first));
    // Started last, since Retry reads the state set above.
    retry_ = std::thread([this] { Retry(); });
}

ReconnectingMidiDriver::~ReconnectingMidiDriver() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // After the join no new system can be adopted, so the one taken out below is the last.
    retry_.join();
    // The system's own threads may still be reporting a change: the system goes first, with
    // them, while this object is whole.
    std::shared_ptr<MidiDriver> system;
    {
        std::lock_guard lock(mutex_);
        // Moved out under the lock but destroyed without it: a system thread inside SystemChanged
        // needs mutex_ to finish.
        system = std::move(current_);
    }
    if (system) system->NotifyPortChanges({});
    system.reset();
}

void ReconnectingMidiDriver::Adopt(std::unique_ptr<MidiDriver> system) {
    if (!system) {
        current_.reset();
        currentDestroyed_.reset();
        return;
    }
    // The flag has an owner of its own besides the system, so it can still be read after the
    // system is gone. The deleter sets it only when delete has returned.
    auto destroyed = std::make_shared<std::atomic<bool>>(false);
    current_ = std::shared_ptr<MidiDriver>(system.release(), [destroyed](MidiDriver* owned) {
        delete owned;
        destroyed->store(true);
    });
    currentDestroyed_ = std::move(destroyed);
}

// The caller gets a share of its own, so the system lives through the caller's call even when
// Retry lets go of it meanwhile. A lost system counts as gone at once, before Retry has dropped
// it.
std::shared_ptr<MidiDriver> ReconnectingMidiDriver::Current() const {
    std::lock_guard lock(mutex_);
    if (current_ && current_->Lost()) return nullptr;
    return current_;
}

void ReconnectingMidiDriver::Listen(MidiDriver& system) {
    system.NotifyPortChanges([this] { SystemChanged(); });
}

// On the system's thread: its ports changed, or it went away.
void ReconnectingMidiDriver::SystemChanged() {
    {
        std::lock_guard lock(mutex_);
        // With mutex_ held, Retry cannot be between testing its condition and going to sleep, so
        // the wake-up is not missed.
        if (current_ && current_->Lost()) wake_.notify_all();
    }
    ReportChange();
}

// Copies the listener under the lock and calls it without, so that it may call this driver, whose
// members take mutex_ themselves.
void ReconnectingMidiDriver::ReportChange() {
    std::function<void()> changed;
    {
        std::lock_guard lock(mutex_);
        changed = changed_;
    }
    if (changed) changed();
}

// Each round waits until the system is missing or lost, lets a lost one go, pauses for the
// interval and tries to open a new one. After a failed try, continue leads back to the first wait,
// which returns at once because current_ is null; the pause alone then sets the pace.
void ReconnectingMidiDriver::Retry() {
    std::unique_lock lock(mutex_);
    std::shared_ptr<std::atomic<bool>> lostDestroyed;
    while (!stop_) {
        wake_.wait(lock, [this] { return stop_ || !current_ || current_->Lost(); });
        if (stop_) return;
        if (current_) {
            std::shared_ptr<MidiDriver> lost = std::exchange(current_, nullptr);
            lostDestroyed = currentDestroyed_;
            // Dropping the last share runs the system's destructor, and that must not happen under
            // mutex_. While ports still hold shares, reset only gives up this one.
            lock.unlock();
            lost->NotifyPortChanges({});
            lost.reset();
            lock.lock();
        }
        // Calm: one attempt per interval, never in a loop that waits for nothing.
        if (wake_.wait_for(lock, retryInterval_, [this] { return stop_; })) return;
        // libjack crashes closing a client of a server that went away once a client of a new
        // server is open: the lost system goes first, with the last of its ports.
        if (lostDestroyed && !lostDestroyed->load()) continue;
        // Opening may take long. Without the lock, other threads can go on listing meanwhile and
        // find no ports.
        lock.unlock();
        std::unique_ptr<MidiDriver> fresh = reopen_();
        if (fresh) Listen(*fresh);
        lock.lock();
        if (!fresh) continue;
        // A change reported between Listen and here found no current system, so ReportChange
        // follows to make listeners look again.
        Adopt(std::move(fresh));
        lock.unlock();
        ReportChange();
        lock.lock();
    }
}

MidiResult ReconnectingMidiDriver::ListInputs(std::vector<MidiPortInfo>& ports) {
    // Cleared first, so that a system that is gone gives an empty list with kMidiOk rather than
    // stale entries.
    ports.clear();
    const std::shared_ptr<MidiDriver> system = Current();
    return system ? system->ListInputs(ports) : kMidiOk;
}

MidiResult ReconnectingMidiDriver::ListOutputs(std::vector<MidiPortInfo>& ports) {
    ports.clear();
    const std::shared_ptr<MidiDriver> system = Current();
    return system ? system->ListOutputs(ports) : kMidiOk;
}

MidiResult ReconnectingMidiDriver::OpenInput(MidiPortId id, MidiReceiver& receiver,
                                             std::unique_ptr<MidiInputPort>& port) {
    const std::shared_ptr<MidiDriver> system = Current();
    if (!system) return kMidiBadDeviceId;
    std::unique_ptr<MidiInputPort> opened;
    const MidiResult result = system->OpenInput(id, receiver, opened);
    // The wrapper takes a share of the system along. When nothing was opened, port stays as the
    // caller passed it and the system's result code tells why.
    if (opened) port = std::make_unique<InputPort>(system, std::move(opened));
    return result;
}

MidiResult ReconnectingMidiDriver::OpenOutput(MidiPortId id,
                                              std::unique_ptr<MidiOutputPort>& port) {
    const std::shared_ptr<MidiDriver> system = Current();
    if (!system) return kMidiBadDeviceId;
    std::unique_ptr<MidiOutputPort> opened;
    const MidiResult result = system->OpenOutput(id, opened);
    if (opened) port = std::make_unique<OutputPort>(system, std::move(opened));
    return result;
}

MidiResult ReconnectingMidiDriver::PublishDevice(const DevicePortNames& names,
                                                 MidiReceiver& receiver,
                                                 std::unique_ptr<MidiInputPort>& input,
                                                 std::unique_ptr<MidiOutputPort>& output) {
    const std::shared_ptr<MidiDriver> system = Current();
    if (!system) return kMidiNoDriver;
    std::unique_ptr<MidiInputPort> playback;
    std::unique_ptr<MidiOutputPort> capture;
    const MidiResult result = system->PublishDevice(names, receiver, playback, capture);
    // Each end is wrapped by itself, and both hold the same system, which therefore lasts until
    // both are gone.
    if (playback) input = std::make_unique<InputPort>(system, std::move(playback));
    if (capture) output = std::make_unique<OutputPort>(system, std::move(capture));
    return result;
}

bool ReconnectingMidiDriver::RouteNotesTo(MidiOutputPort* target) {
    const std::shared_ptr<MidiDriver> system = Current();
    if (!system) return false;
    if (target == nullptr) return system->RouteNotesTo(nullptr);
    // The cast gives null for a port that some other driver made.
    const auto* own = dynamic_cast<const OutputPort*>(target);
    // A port of the system that went away cannot be routed to on the one that came back.
    if (own == nullptr || own->System() != system.get()) return false;
    return system->RouteNotesTo(own->Own());
}

bool ReconnectingMidiDriver::NotifyPortChanges(std::function<void()> changed) {
    std::lock_guard lock(mutex_);
    // Kept here and not handed to the system, so it carries over when one system replaces another;
    // Listen gives each system a callback into this object instead.
    changed_ = std::move(changed);
    return true;
}

// Counts for the current system only; nothing is carried over from one that went away.
uint64_t ReconnectingMidiDriver::DroppedInput() const {
    const std::shared_ptr<MidiDriver> system = Current();
    return system ? system->DroppedInput() : 0;
}

bool ReconnectingMidiDriver::Lost() const {
    return Current() == nullptr;
}

}  // namespace tavrix::midi
