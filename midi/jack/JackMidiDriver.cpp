// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/jack/JackMidiDriver.h"

#include <jack/midiport.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "midi/PortDisplayName.h"
#include "midi/SystemPortName.h"
#include "midi/driver/CompleteMidiMessages.h"
#include "midi/driver/EditorClientName.h"

namespace tavrix::midi {

namespace {

// Connects the editor to a JACK server as one client and moves MIDI in both directions. In each
// JACK cycle Process puts input events into delivery_, writes queued messages to the outputs, and
// copies notes straight to the routed output. Ports share slots with the cycle through atomic
// pointers, so it reads them without mutex_. Opening registers the JACK port first and publishes
// its slot last; closing withdraws the slot, waits for cycles to pass, and only then unregisters
// the port and deletes the slot. Once shutDown_ is set, sends and opens fail and the waits end.
bool IsNote(uint8_t status) {
    return status >= 0x80 && status <= 0x9F;
}

// Compares the beginning only, so it also matches a client whose name JACK made unique by adding a
// suffix.
bool IsOwnJackPort(std::string_view fullName) {
    return fullName.starts_with(kEditorClientName);
}

// libjack's status bits, each by its name: "0x11 (Failure ServerFailed)".
std::string JackStatusText(jack_status_t status) {
    static constexpr std::pair<jack_status_t, const char*> kBits[] = {
        {JackFailure, "Failure"},
        {JackInvalidOption, "InvalidOption"},
        {JackNameNotUnique, "NameNotUnique"},
        {JackServerStarted, "ServerStarted"},
        {JackServerFailed, "ServerFailed"},
        {JackServerError, "ServerError"},
        {JackNoSuchClient, "NoSuchClient"},
        {JackLoadFailure, "LoadFailure"},
        {JackInitFailure, "InitFailure"},
        {JackShmFailure, "ShmFailure"},
        {JackVersionError, "VersionError"},
        {JackBackendError, "BackendError"},
        {JackClientZombie, "ClientZombie"},
    };
    // Enough for "0x", the eight digits of a 32-bit value and the closing NUL, 11 characters in
    // all.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(status));
    std::string names;
    for (const auto& [bit, name] : kBits) {
        if ((status & bit) == 0) continue;
        names += names.empty() ? "" : " ";
        names += name;
    }
    return std::string(hex) + " (" + names + ")";
}

// libjack copies the aliases into buffers of the caller, each of which must hold
// jack_port_name_size() bytes. A count of zero or below gives an empty list.
std::vector<std::string> Aliases(jack_port_t* port) {
    const int size = jack_port_name_size();
    std::vector<char> first(static_cast<std::size_t>(size)), second(static_cast<std::size_t>(size));
    char* aliases[2] = {first.data(), second.data()};
    const int count = jack_port_get_aliases(port, aliases);
    std::vector<std::string> names;
    for (int i = 0; i < count && i < 2; ++i) names.emplace_back(aliases[i]);
    return names;
}

// jack_get_ports' answer, freed with it.
struct PortNames {
    PortNames(jack_client_t* client, unsigned long flags)
        : names(jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags)) {}
    ~PortNames() {
        if (names != nullptr) jack_free(names);
    }
    // A copy would free the same array a second time.
    PortNames(const PortNames&) = delete;
    PortNames& operator=(const PortNames&) = delete;
    const char** names;
};

}  // namespace

// Handle on one entry of inputs_. After Close the index may belong to a newer port, so closed_
// keeps a second Close, or the one in the destructor, from closing that port instead.
class JackMidiDriver::InputPort final : public MidiInputPort {
  public:
    InputPort(JackMidiDriver& driver, std::size_t index) : driver_(driver), index_(index) {}
    ~InputPort() override { Close(); }
    MidiResult Close() override {
        if (closed_) return kMidiInvalidHandle;
        closed_ = true;
        driver_.CloseInput(index_);
        return kMidiOk;
    }

  private:
    JackMidiDriver& driver_;
    const std::size_t index_;
    bool closed_ = false;
};

class JackMidiDriver::OutputPort final : public MidiOutputPort {
  public:
    OutputPort(JackMidiDriver& driver, std::size_t index, OutputSlot& slot)
        : driver_(driver), index_(index), slot_(&slot) {}
    ~OutputPort() override { Close(); }

    MidiResult Close() override {
        std::lock_guard lock(mutex_);
        if (slot_ == nullptr) return kMidiInvalidHandle;
        // mutex_ stays held while the queue drains and the slot is deleted. A Send that comes
        // meanwhile waits, then finds slot_ null and returns kMidiInvalidHandle.
        driver_.CloseOutput(index_, slot_);
        slot_ = nullptr;
        return kMidiOk;
    }
    OutputSlot* Slot() {
        std::lock_guard lock(mutex_);
        return slot_;
    }

  private:
    MidiResult Send(std::span<const uint8_t> message) override {
        std::lock_guard lock(mutex_);
        if (slot_ == nullptr) return kMidiInvalidHandle;
        // No cycle empties the queue once the server is gone, so the message is refused instead of
        // being left there.
        if (driver_.shutDown_.load()) return kMidiNoDriver;
        // A full queue does not block the sender: the message is counted as refused and the caller
        // learns it from kMidiNotReady.
        if (!slot_->queue.Push(message)) {
            driver_.refused_.fetch_add(1);
            return kMidiNotReady;
        }
        return kMidiOk;
    }

    JackMidiDriver& driver_;
    const std::size_t index_;
    std::mutex mutex_;  // one producer of the slot's queue at a time; close waits for a send
    OutputSlot* slot_;
};

namespace {

// Where libjack's messages go while this thread opens the editor's client: they give the
// reason of a failure, which its status bits only sort into a few kinds.
thread_local std::string* jackMessages = nullptr;

// libjack has one error function for the whole process, but the target is per thread. Messages
// raised on other threads meanwhile find a null pointer and are dropped.
void KeepJackMessage(const char* message) {
    if (jackMessages == nullptr) return;
    *jackMessages += jackMessages->empty() ? "" : "; ";
    *jackMessages += message;
}

}  // namespace

std::unique_ptr<JackMidiDriver> JackMidiDriver::Open(std::string* failure, const char* clientName) {
    // libjack prints every failed connection; its messages join the failure instead.
    std::string messages;
    jackMessages = &messages;
    jack_set_error_function(&KeepJackMessage);
    jack_status_t status{};
    // JackNoStartServer makes this fail when no server runs, where libjack might otherwise start
    // one.
    jack_client_t* client = jack_client_open(clientName, JackNoStartServer, &status);
    jack_set_error_function(nullptr);
    // messages lives only as long as this call, so the pointer to it must not stay behind.
    jackMessages = nullptr;
    if (client == nullptr) {
        if (failure != nullptr) {
            *failure = "jack_client_open status " + JackStatusText(status);
            if (!messages.empty()) *failure += "; libjack: " + messages;
        }
        return nullptr;
    }
    return std::unique_ptr<JackMidiDriver>(new JackMidiDriver(client));
}

// Asks by opening a client and closing it at once, without activating it or registering ports. The
// empty error function keeps a failed try from printing.
bool JackMidiDriver::ServerAnswers() {
    jack_set_error_function([](const char*) {});
    jack_status_t status{};
    jack_client_t* client = jack_client_open("Tavrix-Q7 probe", JackNoStartServer, &status);
    jack_set_error_function(nullptr);
    if (client == nullptr) return false;
    jack_client_close(client);
    return true;
}

JackMidiDriver::JackMidiDriver(jack_client_t* client)
    : client_(client), delivery_(InputDelivery::kSystemRingBytes, [this] { ReportRefusals(); }) {
    // JACK accepts callbacks only while the client is inactive, so jack_activate comes last. From
    // then on Process may run at any moment.
    jack_set_process_callback(client_, &JackMidiDriver::Process, this);
    // The server that goes away takes every port with it: a port change as well.
    jack_on_shutdown(
        client_,
        [](void* self) {
            auto& driver = *static_cast<JackMidiDriver*>(self);
            // Set before the report, so that an open or a send made in answer to it already gets
            // kMidiNoDriver.
            driver.shutDown_.store(true);
            driver.ReportPortChange();
        },
        this);
    jack_set_port_registration_callback(
        client_,
        [](jack_port_id_t, int, void* self) {
            static_cast<JackMidiDriver*>(self)->ReportPortChange();
        },
        this);
    jack_activate(client_);
}

JackMidiDriver::~JackMidiDriver() {
    // A client whose server went away is only closed: deactivating it crashes in libjack.
    if (!shutDown_.load()) jack_deactivate(client_);
    jack_client_close(client_);
    // The client is closed and no cycle runs any more, so slots still published can be deleted
    // without waiting.
    for (auto& slot : inputs_) delete slot.exchange(nullptr);
    for (auto& slot : outputs_) delete slot.exchange(nullptr);
}

// JACK calls a plain function, so self carries the driver. The result is 0 because any other value
// tells JACK that the client failed.
int JackMidiDriver::Process(jack_nframes_t frames, void* self) noexcept {
    static_cast<JackMidiDriver*>(self)->Process(frames);
    return 0;
}

void JackMidiDriver::Process(jack_nframes_t frames) noexcept {
    ThruEvent* const thru = thru_.data();
    // Read once per cycle, so that collecting and writing agree on the target even if RouteNotesTo
    // changes it in between. The cycle only compares this pointer and does not follow it; a slot
    // no longer in outputs_ gets nothing.
    OutputSlot* const route = route_.load(std::memory_order_acquire);
    const std::size_t thruCount = CollectInput(frames, route, thru);
    for (auto& entry : outputs_) {
        OutputSlot* slot = entry.load(std::memory_order_acquire);
        if (slot == nullptr) continue;
        const bool routed = slot == route;
        WriteOutput(*slot, frames, routed ? thru : nullptr, routed ? thruCount : 0);
    }
    // Counted at the end and with release order: whoever sees the new count knows that this cycle
    // has finished with the slots it loaded.
    cycles_.fetch_add(1, std::memory_order_release);
}

std::size_t JackMidiDriver::CollectInput(jack_nframes_t frames, OutputSlot* route,
                                         ThruEvent* thru) noexcept {
    std::size_t thruCount = 0;
    bool pushed = false;
    for (auto& entry : inputs_) {
        InputSlot* slot = entry.load(std::memory_order_acquire);
        if (slot == nullptr) continue;
        void* buffer = jack_port_get_buffer(slot->port, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
            // Every event goes to the receiver's side, whether or not it is also routed below.
            delivery_.Push(slot->tag, std::span<const uint8_t>(event.buffer, event.size));
            pushed = true;
            // Only note messages of three bytes take the direct way: 90 3C 40 does, while B0 07 64
            // and C0 05 do not.
            if (route == nullptr || event.size != 3 || !IsNote(event.buffer[0])) continue;
            // A note beyond the limit is missing from the routed output and counted as refused,
            // but it has already been pushed for the receiver.
            if (thruCount == kMaxThruPerCycle) {
                refused_.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            // Events of one port come in time order; those of several ports are merged.
            std::size_t at = thruCount++;
            // JACK wants the events of a buffer written in time order. If thru holds times 0 and
            // 40 and an event at 10 arrives, 40 moves up one place and the result is 0, 10, 40.
            // Events of equal time keep the order in which they were collected.
            while (at > 0 && thru[at - 1].time > event.time) {
                thru[at] = thru[at - 1];
                --at;
            }
            thru[at] = {event.time, {event.buffer[0], event.buffer[1], event.buffer[2]}};
        }
    }
    // One wake-up for the whole cycle, however many events it brought.
    if (pushed) delivery_.Wake();
    return thruCount;
}

void JackMidiDriver::WriteOutput(OutputSlot& slot, jack_nframes_t frames, const ThruEvent* thru,
                                 std::size_t thruCount) noexcept {
    void* buffer = jack_port_get_buffer(slot.port, frames);
    // An output buffer must be cleared in each cycle before it is written, or it may still hold
    // old events.
    jack_midi_clear_buffer(buffer);
    // What the senders queued goes first, at frame 0, as far as the buffer has room; a message
    // that does not fit even an empty buffer can never be sent and is dropped.
    while (slot.queue.PopIf([&](uint32_t, std::span<const uint8_t> message) {
        if (jack_midi_max_event_size(buffer) >= message.size()) {
            jack_midi_event_write(buffer, 0, message.data(), message.size());
            return true;
        }
        if (jack_midi_get_event_count(buffer) == 0) {
            refused_.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
        // Other messages fill the buffer now; this one stays at the head of the queue for the next
        // cycle, which keeps the order.
        return false;
    })) {
    }
    // The queued messages all stand at frame 0, so the notes that follow with their own times keep
    // the buffer in time order.
    for (std::size_t i = 0; i < thruCount; ++i) {
        if (jack_midi_max_event_size(buffer) < 3) {
            // Every note takes three bytes, so none of the rest fits either. With thruCount 5 and
            // i at 3, two are counted as refused.
            refused_.fetch_add(thruCount - i, std::memory_order_relaxed);
            break;
        }
        jack_midi_event_write(buffer, thru[i].time, thru[i].bytes, 3);
    }
}

MidiResult JackMidiDriver::List(unsigned long flags, std::vector<MidiPortInfo>& ports) {
    ports.clear();
    const PortNames found(client_, flags);
    // jack_get_ports gives null when no port matches, which makes an empty list and not an error.
    if (found.names == nullptr) return kMidiOk;
    for (const char** name = found.names; *name != nullptr; ++name) {
        const std::string fullName = *name;
        if (IsOwnJackPort(fullName)) continue;
        jack_port_t* port = jack_port_by_name(client_, *name);
        // The port may have gone between the listing and this lookup; it is then left out.
        if (port == nullptr) continue;
        MidiPortInfo info = JackPortNames(fullName, Aliases(port));
        info.id = jack_port_uuid(port);
        ports.push_back(std::move(info));
    }
    NameListedPorts(ports);
    return kMidiOk;
}

MidiResult JackMidiDriver::ListInputs(std::vector<MidiPortInfo>& ports) {
    return List(JackPortIsOutput, ports);
}

MidiResult JackMidiDriver::ListOutputs(std::vector<MidiPortInfo>& ports) {
    return List(JackPortIsInput, ports);
}

// Lists the ports anew, because JACK connects by name and the name is needed as it is now. An
// empty result means that no port of this id and direction exists any more.
std::string JackMidiDriver::FullNameOf(MidiPortId id, unsigned long flags) {
    std::vector<MidiPortInfo> ports;
    List(flags, ports);
    for (const MidiPortInfo& port : ports) {
        if (port.id == id) return port.fullName;
    }
    return {};
}

// Reserves the first free index and draws a new number. The index comes back into use after
// FreeSlot, while the number moves on with each port, so it tells a new input from an earlier one
// at the same index. On false, index equals kMaxPorts and must not be used.
bool JackMidiDriver::TakeSlot(std::array<bool, kMaxPorts>& taken, std::size_t& index,
                              uint32_t& number) {
    std::lock_guard lock(mutex_);
    for (index = 0; index < kMaxPorts; ++index) {
        if (taken[index]) continue;
        taken[index] = true;
        number = nextNumber_++;
        return true;
    }
    return false;
}

void JackMidiDriver::FreeSlot(std::array<bool, kMaxPorts>& taken, std::size_t index) {
    std::lock_guard lock(mutex_);
    taken[index] = false;
}

// Reserves an index and registers the port, but publishes no slot, so the cycle does not touch it
// yet. An empty name is replaced by one made from the number, such as "in-5".
MidiResult JackMidiDriver::RegisterOwnPort(const std::string& name, bool input, std::size_t& index,
                                           OwnPort& own) {
    if (shutDown_.load()) return kMidiNoDriver;
    auto& taken = input ? inputTaken_ : outputTaken_;
    if (!TakeSlot(taken, index, own.number)) return kMidiNoMemory;
    const std::string portName =
        name.empty() ? std::string(input ? "in-" : "out-") + std::to_string(own.number) : name;
    own.port = jack_port_register(client_, portName.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                  input ? JackPortIsInput : JackPortIsOutput, 0);
    if (own.port == nullptr) {
        FreeSlot(taken, index);
        return kMidiNoMemory;
    }
    return kMidiOk;
}

// Registers a port of the editor's own and connects it to the port with this id. On failure
// nothing remains: neither the JACK port nor the reserved index.
MidiResult JackMidiDriver::ConnectOwnPort(MidiPortId id, bool input, std::size_t& index,
                                          OwnPort& own) {
    if (shutDown_.load()) return kMidiNoDriver;
    // What the editor receives comes from another client's output, and the other way round.
    const std::string other = FullNameOf(id, input ? JackPortIsOutput : JackPortIsInput);
    if (other.empty()) return kMidiBadDeviceId;
    if (const MidiResult result = RegisterOwnPort({}, input, index, own)) return result;
    const std::string ownName = jack_port_name(own.port);
    const int failed = input ? jack_connect(client_, other.c_str(), ownName.c_str())
                             : jack_connect(client_, ownName.c_str(), other.c_str());
    // EEXIST means that the two ports are connected already, which is as good as success.
    if (failed != 0 && failed != EEXIST) {
        jack_port_unregister(client_, own.port);
        FreeSlot(input ? inputTaken_ : outputTaken_, index);
        return kMidiAllocated;
    }
    return kMidiOk;
}

std::unique_ptr<MidiInputPort> JackMidiDriver::StartInput(std::size_t index, const OwnPort& own,
                                                          MidiReceiver& receiver) {
    // The receiver is attached before the slot is published, since the cycle may push events under
    // this number right after the store.
    delivery_.Attach(own.number, receiver);
    inputs_[index].store(new InputSlot{own.port, own.number}, std::memory_order_release);
    return std::make_unique<InputPort>(*this, index);
}

// The slot has two users from here on: the cycle reads it through outputs_, and the returned port
// queues messages in it. CloseOutput deletes it for both.
std::unique_ptr<MidiOutputPort> JackMidiDriver::StartOutput(std::size_t index, const OwnPort& own) {
    auto* slot = new OutputSlot{own.port};
    outputs_[index].store(slot, std::memory_order_release);
    return std::make_unique<OutputPort>(*this, index, *slot);
}

MidiResult JackMidiDriver::OpenInput(MidiPortId id, MidiReceiver& receiver,
                                     std::unique_ptr<MidiInputPort>& port) {
    std::size_t index;
    OwnPort own;
    // index and own hold usable values only when this returns kMidiOk; port is not touched
    // otherwise.
    if (const MidiResult result = ConnectOwnPort(id, true, index, own)) return result;
    port = StartInput(index, own, receiver);
    return kMidiOk;
}

MidiResult JackMidiDriver::OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) {
    std::size_t index;
    OwnPort own;
    if (const MidiResult result = ConnectOwnPort(id, false, index, own)) return result;
    port = StartOutput(index, own);
    return kMidiOk;
}

MidiResult JackMidiDriver::PublishDevice(const DevicePortNames& names, MidiReceiver& receiver,
                                         std::unique_ptr<MidiInputPort>& input,
                                         std::unique_ptr<MidiOutputPort>& output) {
    std::size_t inputIndex, outputIndex;
    OwnPort playback, capture;
    if (const MidiResult result = RegisterOwnPort(names.playback, true, inputIndex, playback)) {
        return result;
    }
    if (const MidiResult result = RegisterOwnPort(names.capture, false, outputIndex, capture)) {
        // Neither port has been published yet, so the playback port can be taken back without
        // waiting for a cycle.
        jack_port_unregister(client_, playback.port);
        FreeSlot(inputTaken_, inputIndex);
        return result;
    }
    if (!names.alias.empty()) {
        jack_port_set_alias(playback.port, names.alias.c_str());
        jack_port_set_alias(capture.port, names.alias.c_str());
    }
    // Both ports are started only after both are registered, so the caller gets the pair or
    // nothing.
    input = StartInput(inputIndex, playback, receiver);
    output = StartOutput(outputIndex, capture);
    return kMidiOk;
}

void JackMidiDriver::WaitForCycles() {
    // Two cycles: the one that may have begun before the slot was unpublished has ended.
    const uint64_t start = cycles_.load(std::memory_order_acquire);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // With the count at 10, the cycle under way ends at 11 and the next one at 12, where the wait
    // is over. The shutdown flag and the limit of five seconds end it when cycles no longer come.
    // It must not run on JACK's process thread, which would be waiting for itself.
    while (cycles_.load(std::memory_order_acquire) < start + 2 && !shutDown_.load() &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The exchange takes the slot away from later cycles, and the wait lets a running one finish with
// it. Only then may the port, the receiver's entry and the slot go. The index is freed last, so
// that no new port can take it before this one is gone.
void JackMidiDriver::CloseInput(std::size_t index) {
    InputSlot* slot = inputs_[index].exchange(nullptr, std::memory_order_acq_rel);
    if (slot == nullptr) return;
    WaitForCycles();
    jack_port_unregister(client_, slot->port);
    delivery_.Detach(slot->tag);
    delete slot;
    FreeSlot(inputTaken_, index);
}

void JackMidiDriver::CloseOutput(std::size_t index, OutputSlot* slot) {
    // What was queued goes out first (for at most a few cycles).
    for (int i = 0; i < 8 && !slot->queue.Empty() && !shutDown_.load(); ++i) WaitForCycles();
    OutputSlot* routed = slot;
    // Ends the routing only if it still points to this slot; a route to another output stays as it
    // is.
    route_.compare_exchange_strong(routed, nullptr);
    outputs_[index].store(nullptr, std::memory_order_release);
    WaitForCycles();
    jack_port_unregister(client_, slot->port);
    delete slot;
    FreeSlot(outputTaken_, index);
}

// A null target switches the direct way off, and so does a port already closed, whose Slot() is
// null. A port of another driver gives false and leaves the route unchanged.
bool JackMidiDriver::RouteNotesTo(MidiOutputPort* target) {
    OutputSlot* slot = nullptr;
    if (target != nullptr) {
        auto* own = dynamic_cast<OutputPort*>(target);
        if (own == nullptr) return false;
        slot = own->Slot();
    }
    route_.store(slot, std::memory_order_release);
    return true;
}

// Calls a copy with the lock released, so that the listener may itself call NotifyPortChanges.
void JackMidiDriver::ReportPortChange() {
    std::function<void()> changed;
    {
        std::lock_guard lock(listenerMutex_);
        changed = portsChanged_;
    }
    if (changed) changed();
}

bool JackMidiDriver::NotifyPortChanges(std::function<void()> changed) {
    std::lock_guard lock(listenerMutex_);
    portsChanged_ = std::move(changed);
    return true;
}

void JackMidiDriver::ReportRefusals() {
    // Adds both places of loss: what sends and cycles refused, and what delivery_ had to drop.
    droppedReport_.Print(refused_.load() + delivery_.Dropped());
}

}  // namespace tavrix::midi
