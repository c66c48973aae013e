// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "midi/driver/InputDelivery.h"
#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// An in-process MIDI system with named ports, for tests, the demo and the built-in virtual
// device. Like a real system it delivers input on a thread of its own, in the order the
// messages were injected, and lists the ports in the order they were added. Each port's
// identity is the id that Add* returns.
//
// All members may be called from any thread.
class VirtualMidiDriver final : public MidiDriver {
  public:
    // Receives every message sent on an output port, on the sending thread: a short message as
    // its 1 to 3 bytes (by its status), a SysEx message whole. Must not send on this system.
    using Sink = std::function<void(std::span<const uint8_t> bytes)>;

    VirtualMidiDriver();
    // Messages not yet delivered are dropped. Every port must be closed before.
    ~VirtualMidiDriver() override;

    uint32_t AddInputPort(std::string name);
    uint32_t AddOutputPort(std::string name, Sink sink = {});
    // Later lists no longer show the port; an open port stays open until closed but receives
    // nothing more.
    void RemoveInputPort(uint32_t id);
    // Later lists no longer show the port; an open port stays open until closed, and what is
    // sent to it goes nowhere.
    void RemoveOutputPort(uint32_t id);

    // Dropped unless the port is open, as a real system drops them. A SysEx message, of any
    // length, goes through the input ring in pieces as it would come off a wire, paced by the
    // delivery: the injecting thread waits while the ring is full (a receiver that injects
    // waits for nobody: what finds no room is dropped and counted).
    void InjectShortMessage(uint32_t inputId, uint8_t status, uint8_t data1, uint8_t data2);
    void InjectSysEx(uint32_t inputId, std::span<const uint8_t> bytes);
    // The system reports the port's SysEx message in progress as broken.
    void InjectInvalidSysEx(uint32_t inputId);

    // Blocks until every message injected before the call was delivered.
    void WaitUntilIdle();

    bool IsInputOpen(uint32_t inputId) const;
    bool IsOutputOpen(uint32_t outputId) const;

    MidiResult ListInputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                         std::unique_ptr<MidiInputPort>& port) override;
    MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) override;
    bool RouteNotesTo(MidiOutputPort*) override { return false; }
    bool NotifyPortChanges(std::function<void()> changed) override;
    uint64_t DroppedInput() const override { return delivery_.Dropped(); }

  private:
    struct Port {
        uint32_t id;
        std::string name;
        Sink sink;
        bool open = false;  // inputs
        int openCount = 0;  // outputs
    };
    class InputPort;
    class OutputPort;

    Port* FindInput(uint32_t id);
    const Port* FindInput(uint32_t id) const;
    Port* FindOutput(uint32_t id);
    void SetInputClosed(uint32_t id);
    void ChangeOutputCount(uint32_t id, int change);
    bool OutputListed(uint32_t id);
    // Pushes bytes for the port, one piece at a time, as described at InjectSysEx.
    void Inject(uint32_t inputId, std::span<const uint8_t> bytes);
    void PushPaced(uint32_t inputId, std::span<const uint8_t> piece);
    void PortsChanged();
    static std::vector<MidiPortInfo> Describe(const std::vector<Port>& ports);

    mutable std::mutex mutex_;  // guards the tables and the listener
    std::vector<Port> inputs_;
    std::vector<Port> outputs_;
    uint32_t nextId_ = 0;
    std::function<void()> portsChanged_;
    std::mutex injectMutex_;  // one producer of the ring at a time
    InputDelivery delivery_;
};

}  // namespace tavrix::midi
