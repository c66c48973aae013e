// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/virtual/VirtualMidiDriver.h"

#include <algorithm>
#include <thread>

#include "midi/PortDisplayName.h"
#include "midi/driver/CompleteMidiMessages.h"

namespace tavrix::midi {

namespace {

// Room for any burst a test or the built-in device injects at once.
constexpr std::size_t kVirtualRingBytes = std::size_t{1} << 20;
// What one push carries of a long SysEx message, as a wire hands it on in pieces.
constexpr std::size_t kWirePieceBytes = 2048;

}  // namespace

// Runs MIDI ports that exist only in memory. Ports are added and removed by calls, listed and
// opened by id like system ports, and every change to the lists ends in the registered callback.
// Bytes injected for an open input are cut into pieces and queued in delivery_, which hands them
// to the attached receiver, while bytes sent to an output go straight to its sink on the sender's
// thread. The driver's mutex_ guards both lists, the ids and the callback, and is released before
// a callback, a sink or a wait for room. Port handles keep a reference to the driver, so they must
// be destroyed before it.
class VirtualMidiDriver::InputPort final : public MidiInputPort {
  public:
    InputPort(VirtualMidiDriver& driver, uint32_t id) : driver_(driver), id_(id) {}
    ~InputPort() override { Close(); }
    MidiResult Close() override {
        if (closed_) return kMidiInvalidHandle;
        closed_ = true;
        driver_.SetInputClosed(id_);
        driver_.delivery_.Detach(id_);
        return kMidiOk;
    }

  private:
    VirtualMidiDriver& driver_;
    const uint32_t id_;
    bool closed_ = false;
};

// One opener's handle to an output. Several may exist for one id, and each takes its share off the
// open count exactly once, because closed_ turns a second Close into kMidiInvalidHandle.
class VirtualMidiDriver::OutputPort final : public MidiOutputPort {
  public:
    OutputPort(VirtualMidiDriver& driver, uint32_t id, Sink sink)
        : driver_(driver), id_(id), sink_(std::move(sink)) {}
    ~OutputPort() override { Close(); }

    MidiResult Close() override {
        std::lock_guard lock(mutex_);
        if (closed_) return kMidiInvalidHandle;
        closed_ = true;
        driver_.ChangeOutputCount(id_, -1);
        return kMidiOk;
    }

  private:
    // The handle's mutex_ stays held while the sink runs, so a sink must not send to or close this
    // same handle. An output without a sink accepts the bytes and still reports kMidiOk.
    MidiResult Send(std::span<const uint8_t> bytes) override {
        std::lock_guard lock(mutex_);
        if (closed_) return kMidiInvalidHandle;
        // A port that was removed is gone from the system: what is sent to it goes nowhere.
        if (sink_ && driver_.OutputListed(id_)) sink_(bytes);
        return kMidiOk;
    }

    VirtualMidiDriver& driver_;
    const uint32_t id_;
    const Sink sink_;
    std::mutex mutex_;  // a send and the close do not overlap
    bool closed_ = false;
};

VirtualMidiDriver::VirtualMidiDriver() : delivery_(kVirtualRingBytes) {}

VirtualMidiDriver::~VirtualMidiDriver() = default;

uint32_t VirtualMidiDriver::AddInputPort(std::string name) {
    uint32_t id;
    {
        std::lock_guard lock(mutex_);
        // Inputs and outputs draw from the same counter, so an id handed out for one kind does not
        // turn up in the other list.
        id = nextId_++;
        inputs_.push_back({id, std::move(name), {}});
    }
    PortsChanged();
    return id;
}

uint32_t VirtualMidiDriver::AddOutputPort(std::string name, Sink sink) {
    uint32_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        outputs_.push_back({id, std::move(name), std::move(sink)});
    }
    PortsChanged();
    return id;
}

void VirtualMidiDriver::RemoveInputPort(uint32_t id) {
    {
        std::lock_guard lock(mutex_);
        // A handle still open on the port stays usable: its later Close finds no entry to update
        // and changes nothing here.
        std::erase_if(inputs_, [id](const Port& p) { return p.id == id; });
    }
    PortsChanged();
}

void VirtualMidiDriver::RemoveOutputPort(uint32_t id) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(outputs_, [id](const Port& p) { return p.id == id; });
    }
    PortsChanged();
}

bool VirtualMidiDriver::OutputListed(uint32_t id) {
    std::lock_guard lock(mutex_);
    return FindOutput(id) != nullptr;
}

// Calls a copy of the callback with mutex_ released, since a listener will typically list the
// ports again and that takes the same lock.
void VirtualMidiDriver::PortsChanged() {
    std::function<void()> changed;
    {
        std::lock_guard lock(mutex_);
        changed = portsChanged_;
    }
    if (changed) changed();
}

bool VirtualMidiDriver::NotifyPortChanges(std::function<void()> changed) {
    std::lock_guard lock(mutex_);
    portsChanged_ = std::move(changed);
    return true;
}

// The caller holds mutex_ and drops the pointer before releasing it, because adding or removing a
// port can move the entries.
VirtualMidiDriver::Port* VirtualMidiDriver::FindInput(uint32_t id) {
    const auto it =
        std::find_if(inputs_.begin(), inputs_.end(), [id](const Port& p) { return p.id == id; });
    return it == inputs_.end() ? nullptr : &*it;
}

const VirtualMidiDriver::Port* VirtualMidiDriver::FindInput(uint32_t id) const {
    return const_cast<VirtualMidiDriver*>(this)->FindInput(id);
}

VirtualMidiDriver::Port* VirtualMidiDriver::FindOutput(uint32_t id) {
    const auto it =
        std::find_if(outputs_.begin(), outputs_.end(), [id](const Port& p) { return p.id == id; });
    return it == outputs_.end() ? nullptr : &*it;
}

void VirtualMidiDriver::SetInputClosed(uint32_t id) {
    std::lock_guard lock(mutex_);
    if (Port* input = FindInput(id)) input->open = false;
}

void VirtualMidiDriver::ChangeOutputCount(uint32_t id, int change) {
    std::lock_guard lock(mutex_);
    if (Port* output = FindOutput(id)) output->openCount += change;
}

void VirtualMidiDriver::InjectShortMessage(uint32_t inputId, uint8_t status, uint8_t data1,
                                           uint8_t data2) {
    const int length = ShortMessageLength(status);
    const uint8_t bytes[3] = {status, data1, data2};
    // At least the status byte goes out, even where the length found for the status is below 1.
    Inject(inputId, std::span<const uint8_t>(bytes, static_cast<std::size_t>(std::max(length, 1))));
}

void VirtualMidiDriver::InjectSysEx(uint32_t inputId, std::span<const uint8_t> bytes) {
    // An empty span is how InjectInvalidSysEx marks its message, so an empty SysEx must not reach
    // Inject.
    if (bytes.empty()) return;
    Inject(inputId, bytes);
}

void VirtualMidiDriver::InjectInvalidSysEx(uint32_t inputId) {
    Inject(inputId, {});
}

void VirtualMidiDriver::Inject(uint32_t inputId, std::span<const uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        const Port* input = FindInput(inputId);
        // Input for a port that is unknown or not open is discarded without being queued.
        if (input == nullptr || !input->open) return;
    }
    // The loop below would run zero times for an empty span, so the marker is pushed by itself.
    if (bytes.empty()) {
        PushPaced(inputId, bytes);
        return;
    }
    // 5000 bytes go out as pieces of 2048, 2048 and 904.
    for (std::size_t done = 0; done < bytes.size(); done += kWirePieceBytes) {
        PushPaced(inputId, bytes.subspan(done, std::min(kWirePieceBytes, bytes.size() - done)));
    }
}

// Waits for room instead of losing the piece, which makes an injecting thread as slow as the
// receivers.
void VirtualMidiDriver::PushPaced(uint32_t inputId, std::span<const uint8_t> piece) {
    for (;;) {
        {
            // Covers both the room check and the push, so that no other injector takes the room in
            // between. It is released before the sleep to let others in.
            std::lock_guard lock(injectMutex_);
            // On the delivery thread nobody would make room: push, and count it if it fails.
            if (delivery_.HasRoomFor(piece.size()) || delivery_.OnDeliveryThread()) {
                delivery_.Push(inputId, piece);
                delivery_.Wake();
                return;
            }
        }
        delivery_.Wake();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void VirtualMidiDriver::WaitUntilIdle() {
    delivery_.WaitUntilIdle();
}

bool VirtualMidiDriver::IsInputOpen(uint32_t inputId) const {
    std::lock_guard lock(mutex_);
    const Port* input = FindInput(inputId);
    return input != nullptr && input->open;
}

bool VirtualMidiDriver::IsOutputOpen(uint32_t outputId) const {
    std::lock_guard lock(mutex_);
    // A removed output counts as not open, even while handles to it remain.
    return std::any_of(outputs_.begin(), outputs_.end(),
                       [outputId](const Port& p) { return p.id == outputId && p.openCount > 0; });
}

std::vector<MidiPortInfo> VirtualMidiDriver::Describe(const std::vector<Port>& ports) {
    std::vector<MidiPortInfo> described;
    described.reserve(ports.size());
    for (const Port& port : ports) {
        described.push_back({port.id, {}, port.name, port.name, port.name, {}});
    }
    NameListedPorts(described);
    return described;
}

MidiResult VirtualMidiDriver::ListInputs(std::vector<MidiPortInfo>& ports) {
    std::lock_guard lock(mutex_);
    ports = Describe(inputs_);
    return kMidiOk;
}

MidiResult VirtualMidiDriver::ListOutputs(std::vector<MidiPortInfo>& ports) {
    std::lock_guard lock(mutex_);
    ports = Describe(outputs_);
    return kMidiOk;
}

MidiResult VirtualMidiDriver::OpenInput(MidiPortId id, MidiReceiver& receiver,
                                        std::unique_ptr<MidiInputPort>& port) {
    const auto key = static_cast<uint32_t>(id);
    {
        std::lock_guard lock(mutex_);
        Port* input = FindInput(key);
        // Comparing with the uncut id refuses one that does not fit 32 bits: 4294967297 would
        // otherwise be cut to 1 and open port 1.
        if (input == nullptr || id != key) return kMidiBadDeviceId;
        if (input->open) return kMidiAllocated;
        // Claimed under the same lock as the check, so of two simultaneous openers one gets
        // kMidiAllocated. Outputs have no such limit and only count their openers.
        input->open = true;
    }
    delivery_.Attach(key, receiver);
    port = std::make_unique<InputPort>(*this, key);
    return kMidiOk;
}

MidiResult VirtualMidiDriver::OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) {
    const auto key = static_cast<uint32_t>(id);
    Sink sink;
    {
        std::lock_guard lock(mutex_);
        Port* output = FindOutput(key);
        if (output == nullptr || id != key) return kMidiBadDeviceId;
        ++output->openCount;
        // Copied, not moved: the entry needs its sink for the next opener, and the handle's copy
        // outlives the entry's removal.
        sink = output->sink;
    }
    port = std::make_unique<OutputPort>(*this, key, std::move(sink));
    return kMidiOk;
}

}  // namespace tavrix::midi
