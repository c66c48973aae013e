// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/driver/DroppedEventsReport.h"
#include "midi/driver/EditorClientName.h"
#include "midi/driver/InputDelivery.h"
#include "midi/driver/MessageRing.h"
#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// The system's MIDI over JACK, on libjack itself: one client ("Tavrix-Q7 Editor") owns every
// port the editor opens; opening a port registers one of the client's own ports and connects
// it to the port that was listed. Ports of any client whose name begins with the editor's are
// never listed.
//
// The process callback (JACK's real-time thread) takes no lock, allocates nothing and waits for
// nothing: it copies each input event into the input ring, writes what the senders queued for
// each output port (at frame 0, as far as the port's buffer has room this cycle) and, while a
// note route is set, writes every note-off and note-on of every input port to the route's port
// in the same cycle at the same frame offset. A delivery thread parses the ring and calls the
// receivers. Events that find no room (ring full, port buffer full) are dropped and counted;
// the count goes to standard error at most once a second.
class JackMidiDriver final : public MidiDriver {
  public:
    // Opens and activates the editor's client without starting a server; null when no server
    // answers. failure, when given, then holds libjack's status bits in words, for a diagnostic:
    // they tell a server that is not there from one that refused the client.
    // libjack's own messages of the failure follow, instead of going to standard error.
    static std::unique_ptr<JackMidiDriver> Open(std::string* failure = nullptr,
                                                const char* clientName = kEditorClientName);
    // True when a server answers a client (opened and closed to ask) without being started for
    // it; quiet.
    static bool ServerAnswers();
    // Every port must be closed before.
    ~JackMidiDriver() override;

    MidiResult ListInputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                         std::unique_ptr<MidiInputPort>& port) override;
    MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) override;
    bool RouteNotesTo(MidiOutputPort* target) override;
    // Two ports of the driver's client, with the alias given.
    MidiResult PublishDevice(const DevicePortNames& names, MidiReceiver& receiver,
                             std::unique_ptr<MidiInputPort>& input,
                             std::unique_ptr<MidiOutputPort>& output) override;
    bool NotifyPortChanges(std::function<void()> changed) override;
    uint64_t DroppedInput() const override { return delivery_.Dropped(); }
    bool Lost() const override { return shutDown_.load(); }

    // Events the server's port buffers had no room for (thru and queued sends), and sends that
    // found their port's queue full.
    uint64_t RefusedEvents() const { return refused_.load(); }

  private:
    class InputPort;
    class OutputPort;
    struct InputSlot {
        jack_port_t* port;
        uint32_t tag;
    };
    struct OutputSlot {
        jack_port_t* port;
        MessageRing queue{std::size_t{1} << 16};
    };
    struct ThruEvent {
        jack_nframes_t time;
        uint8_t bytes[3];
    };
    static constexpr std::size_t kMaxPorts = 64;
    // More note events than one port buffer of a cycle holds.
    static constexpr std::size_t kMaxThruPerCycle = 8192;

    explicit JackMidiDriver(jack_client_t* client);

    static int Process(jack_nframes_t frames, void* self) noexcept;
    void Process(jack_nframes_t frames) noexcept;
    std::size_t CollectInput(jack_nframes_t frames, OutputSlot* route, ThruEvent* thru) noexcept;
    void WriteOutput(OutputSlot& slot, jack_nframes_t frames, const ThruEvent* thru,
                     std::size_t thruCount) noexcept;

    MidiResult List(unsigned long flags, std::vector<MidiPortInfo>& ports);
    // The full name of the port whose identity is id, if it exists now.
    std::string FullNameOf(MidiPortId id, unsigned long flags);
    struct OwnPort {
        jack_port_t* port = nullptr;
        uint32_t number = 0;  // the tag of an input's events
    };
    // Takes a slot and registers one of the client's own ports, named name or, when empty,
    // "in-<n>" or "out-<n>"; on failure nothing stays taken or registered.
    MidiResult RegisterOwnPort(const std::string& name, bool input, std::size_t& index,
                               OwnPort& own);
    // RegisterOwnPort, then connects the port with the listed port id; on failure nothing
    // stays taken or registered.
    MidiResult ConnectOwnPort(MidiPortId id, bool input, std::size_t& index, OwnPort& own);
    // Publishes the registered port: its events go to receiver, or what is sent goes out.
    std::unique_ptr<MidiInputPort> StartInput(std::size_t index, const OwnPort& own,
                                              MidiReceiver& receiver);
    std::unique_ptr<MidiOutputPort> StartOutput(std::size_t index, const OwnPort& own);
    // Takes a free slot of taken; false when all are taken.
    bool TakeSlot(std::array<bool, kMaxPorts>& taken, std::size_t& index, uint32_t& number);
    void FreeSlot(std::array<bool, kMaxPorts>& taken, std::size_t index);
    // Returns once the process callback can no longer be using what was unpublished before.
    void WaitForCycles();
    void CloseInput(std::size_t index);
    void CloseOutput(std::size_t index, OutputSlot* slot);
    void ReportRefusals();
    // On one of JACK's threads.
    void ReportPortChange();

    jack_client_t* client_;
    std::atomic<bool> shutDown_{false};
    std::atomic<uint64_t> cycles_{0};
    std::atomic<uint64_t> refused_{0};
    std::array<std::atomic<InputSlot*>, kMaxPorts> inputs_{};
    std::array<std::atomic<OutputSlot*>, kMaxPorts> outputs_{};
    std::atomic<OutputSlot*> route_{nullptr};
    std::array<ThruEvent, kMaxThruPerCycle> thru_;  // the process callback's only

    // Guards which slots are taken and the numbering; never held while waiting for the
    // delivery thread, whose receivers may open ports.
    std::mutex mutex_;
    std::array<bool, kMaxPorts> inputTaken_{};
    std::array<bool, kMaxPorts> outputTaken_{};
    uint32_t nextNumber_ = 1;
    std::mutex listenerMutex_;
    std::function<void()> portsChanged_;

    DroppedEventsReport droppedReport_;  // on the delivery thread

    InputDelivery delivery_;
};

}  // namespace tavrix::midi
