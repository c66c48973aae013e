// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/alsa/AlsaMidiDriver.h"

#include <string>

#include "midi/PortDisplayName.h"
#include "midi/driver/EditorClientName.h"

namespace tavrix::midi {

namespace {

// Turns the editor's port operations into calls on one ALSA sequencer client and routes what that
// client receives to the right receiver. Opening makes an own port, connects it to the listed one
// and, for an input, ties its number to a tag. Incoming bytes then go from the reader thread
// through the tag table into the delivery queue, while output goes straight from the caller to the
// sequencer. A port id packs the client above the port: client 20, port 1 is 1310721.
int ClientOf(MidiPortId id) {
    return static_cast<int>(id >> 16);
}

int PortOf(MidiPortId id) {
    return static_cast<int>(id & 0xFFFF);
}

}  // namespace

class AlsaMidiDriver::InputPort final : public MidiInputPort {
  public:
    // ownsPort: the port is the input's alone, and goes with it.
    InputPort(AlsaMidiDriver& driver, int own, uint32_t tag, bool ownsPort)
        : driver_(driver), own_(own), tag_(tag), ownsPort_(ownsPort) {}
    ~InputPort() override { Close(); }

    MidiResult Close() override {
        // The first close does the work; a later one, such as the destructor's after an explicit
        // close, returns kMidiInvalidHandle and leaves the port number alone.
        if (closed_) return kMidiInvalidHandle;
        closed_ = true;
        driver_.CloseInput(own_, tag_, ownsPort_);
        return kMidiOk;
    }

  private:
    AlsaMidiDriver& driver_;
    const int own_;
    const uint32_t tag_;
    const bool ownsPort_;
    bool closed_ = false;
};

class AlsaMidiDriver::OutputPort final : public MidiOutputPort {
  public:
    OutputPort(AlsaSequencer& sequencer, int own) : sequencer_(sequencer), own_(own) {}
    ~OutputPort() override { Close(); }

    MidiResult Close() override {
        std::lock_guard lock(mutex_);
        if (closed_) return kMidiInvalidHandle;
        closed_ = true;
        sequencer_.DeletePort(own_);
        return kMidiOk;
    }

  private:
    MidiResult Send(std::span<const uint8_t> message) override {
        std::lock_guard lock(mutex_);
        // Checked under the lock that Close deletes the port under, so a send cannot use a number
        // that has been given up.
        if (closed_) return kMidiInvalidHandle;
        return sequencer_.Send(own_, message);
    }

    AlsaSequencer& sequencer_;
    const int own_;
    std::mutex mutex_;  // a close waits for a send
    bool closed_ = false;
};

// The sequencer is handed this object as its sink and starts its reader thread while being built,
// so the routing and delivery members must exist by then.
AlsaMidiDriver::AlsaMidiDriver(const char* clientName)
    : delivery_(InputDelivery::kSystemRingBytes,
                [this] { droppedReport_.Print(delivery_.Dropped()); }),
      sequencer_(clientName, *this) {}

AlsaMidiDriver::~AlsaMidiDriver() = default;

MidiResult AlsaMidiDriver::List(bool readable, std::vector<MidiPortInfo>& ports) {
    // The filter is the editor's fixed name, not the clientName given to the constructor. Names
    // are settled afterwards, over the whole list.
    ports = sequencer_.List(readable, kEditorClientName);
    NameListedPorts(ports);
    return kMidiOk;
}

MidiResult AlsaMidiDriver::ListInputs(std::vector<MidiPortInfo>& ports) {
    return List(true, ports);
}

MidiResult AlsaMidiDriver::ListOutputs(std::vector<MidiPortInfo>& ports) {
    return List(false, ports);
}

MidiResult AlsaMidiDriver::MakeOwnPort(const char* kind, MidiPortId id, bool input, int& own) {
    // What the editor receives comes from another client's readable port, and the other way.
    if (!sequencer_.Exists(ClientOf(id), PortOf(id), input)) return kMidiBadDeviceId;
    // Names and tags draw on one counter: a first OpenInput names its port in-1 and takes tag 2,
    // so an output opened next is out-3.
    own = sequencer_.CreatePort(std::string(kind) + "-" + std::to_string(nextNumber_++), input);
    return KeepIfTagged(own);
}

MidiResult AlsaMidiDriver::KeepIfTagged(int own) {
    // The number indexes tagOfPort_ without a further check in AttachInput and CloseInput, so 0 to
    // 255 pass; 256 would be deleted again, and a negative number has no port to delete.
    if (own >= 0 && static_cast<std::size_t>(own) < kOwnPorts) return kMidiOk;
    if (own >= 0) sequencer_.DeletePort(own);
    return kMidiNoMemory;
}

MidiResult AlsaMidiDriver::OpenInput(MidiPortId id, MidiReceiver& receiver,
                                     std::unique_ptr<MidiInputPort>& port) {
    int own;
    if (const MidiResult result = MakeOwnPort("in", id, true, own)) return result;
    // The port's events find their receiver from the first one on.
    const uint32_t tag = AttachInput(own, receiver);
    if (const MidiResult result = sequencer_.Connect(own, true, ClientOf(id), PortOf(id))) {
        CloseInput(own, tag, true);
        return result;
    }
    port = std::make_unique<InputPort>(*this, own, tag, true);
    return kMidiOk;
}

MidiResult AlsaMidiDriver::OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) {
    int own;
    if (const MidiResult result = MakeOwnPort("out", id, false, own)) return result;
    if (const MidiResult result = sequencer_.Connect(own, false, ClientOf(id), PortOf(id))) {
        sequencer_.DeletePort(own);
        return result;
    }
    port = std::make_unique<OutputPort>(sequencer_, own);
    return kMidiOk;
}

MidiResult AlsaMidiDriver::PublishDevice(const DevicePortNames& names, MidiReceiver& receiver,
                                         std::unique_ptr<MidiInputPort>& input,
                                         std::unique_ptr<MidiOutputPort>& output) {
    const int own = sequencer_.CreateDevicePort(names.capture);
    if (const MidiResult result = KeepIfTagged(own)) return result;
    // The output's close ends the port; the input's only stops its routing.
    input = std::make_unique<InputPort>(*this, own, AttachInput(own, receiver), false);
    output = std::make_unique<OutputPort>(sequencer_, own);
    return kMidiOk;
}

uint32_t AlsaMidiDriver::AttachInput(int own, MidiReceiver& receiver) {
    const uint32_t tag = nextNumber_++;
    // Attached before the tag is stored, since the reader thread may push under the tag as soon as
    // it can load it.
    delivery_.Attach(tag, receiver);
    tagOfPort_[static_cast<std::size_t>(own)].store(tag);
    return tag;
}

void AlsaMidiDriver::CloseInput(int own, uint32_t tag, bool deletePort) {
    // Cleared only while it is still this input's: a port number that went may be taken again.
    uint32_t routed = tag;
    // If a device's input has tag 5 on port 3, its output closes and a new input gets port 3 with
    // tag 8, closing the old input compares 5 with 8 and leaves the new route alone.
    tagOfPort_[static_cast<std::size_t>(own)].compare_exchange_strong(routed, 0);
    if (deletePort) sequencer_.DeletePort(own);
    // Delivers what was pushed before; what the reader pushes for the tag later is dropped.
    delivery_.Detach(tag);
}

void AlsaMidiDriver::Event(int ownPort, std::span<const uint8_t> bytes) noexcept {
    if (ownPort < 0 || static_cast<std::size_t>(ownPort) >= kOwnPorts) return;
    // A tag of 0 means no input is routed from this port, and its bytes are dropped here.
    if (const uint32_t tag = tagOfPort_[static_cast<std::size_t>(ownPort)].load()) {
        delivery_.Push(tag, bytes);
    }
}

void AlsaMidiDriver::EventsLost() noexcept {
    for (const auto& tag : tagOfPort_) {
        // The loss is not tied to a port, so each routed input gets an empty push, in order with
        // its data, to mark the gap.
        if (const uint32_t value = tag.load()) delivery_.Push(value, {});
    }
}

void AlsaMidiDriver::PortsChanged() noexcept {
    std::function<void()> changed;
    {
        std::lock_guard lock(listenerMutex_);
        // Copied so that the call runs without the lock: a listener may then call
        // NotifyPortChanges itself without deadlock.
        changed = portsChanged_;
    }
    if (changed) changed();
}

bool AlsaMidiDriver::NotifyPortChanges(std::function<void()> changed) {
    std::lock_guard lock(listenerMutex_);
    // Replaces the earlier listener; an empty function turns the notices off.
    portsChanged_ = std::move(changed);
    return true;
}

}  // namespace tavrix::midi
