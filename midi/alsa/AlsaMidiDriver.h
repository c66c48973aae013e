// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "midi/alsa/AlsaSequencer.h"
#include "midi/driver/DroppedEventsReport.h"
#include "midi/driver/EditorClientName.h"
#include "midi/driver/InputDelivery.h"
#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// The system's MIDI over the ALSA sequencer, on libasound itself: one client ("Tavrix-Q7
// Editor") owns every port the editor opens; opening a port makes one of the client's own
// ports ("in-<n>" or "out-<n>") and connects it with the port that was listed. Clients whose
// name begins with the editor's are never listed. A port's identity is its ALSA client and port
// number.
//
// The client's one reader thread reads the events of every open input and pushes their bytes
// into the input ring, its only producer; a delivery thread parses them per port and calls the
// receivers, so a SysEx message reaches its receiver in pieces and memory stays bounded
// whatever arrives. The monitor's thru leaves on the delivery thread. Events that find the ring
// full, because the receivers are too slow, are dropped, counted and reported on standard error
// (once a second at most). The same thread reads the sequencer's announcements and tells the
// port-change listener when another program's client or port comes, goes or changes.
class AlsaMidiDriver final : public MidiDriver, private AlsaSequencerSink {
  public:
    // Raises MidiError when the sequencer cannot be reached.
    explicit AlsaMidiDriver(const char* clientName = kEditorClientName);
    // Every port must be closed before.
    ~AlsaMidiDriver() override;

    MidiResult ListInputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) override;
    MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                         std::unique_ptr<MidiInputPort>& port) override;
    MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) override;
    bool RouteNotesTo(MidiOutputPort*) override { return false; }
    // One port both ways, named names.capture, as a USB device's port.
    MidiResult PublishDevice(const DevicePortNames& names, MidiReceiver& receiver,
                             std::unique_ptr<MidiInputPort>& input,
                             std::unique_ptr<MidiOutputPort>& output) override;
    bool NotifyPortChanges(std::function<void()> changed) override;
    uint64_t DroppedInput() const override { return delivery_.Dropped(); }

  private:
    class InputPort;
    class OutputPort;
    // A client has at most 254 ports.
    static constexpr std::size_t kOwnPorts = 256;

    MidiResult List(bool readable, std::vector<MidiPortInfo>& ports);
    // Makes an own port for the listed port id, named kind-<n>.
    MidiResult MakeOwnPort(const char* kind, MidiPortId id, bool input, int& own);
    // kMidiOk when the own port was made and its events can be tagged; the port goes otherwise.
    MidiResult KeepIfTagged(int own);
    // Routes the own port's events to receiver under a tag never given before.
    uint32_t AttachInput(int own, MidiReceiver& receiver);
    // Ends the routing, and the port itself when deletePort.
    void CloseInput(int own, uint32_t tag, bool deletePort);

    void Event(int ownPort, std::span<const uint8_t> bytes) noexcept override;
    void EventsLost() noexcept override;
    void BatchEnd() noexcept override { delivery_.Wake(); }
    void PortsChanged() noexcept override;

    // The tag of the input each own port number is (0: none); read by the reader thread.
    std::array<std::atomic<uint32_t>, kOwnPorts> tagOfPort_{};
    std::atomic<uint32_t> nextNumber_{1};
    std::mutex listenerMutex_;
    std::function<void()> portsChanged_;
    DroppedEventsReport droppedReport_;  // on the delivery thread
    InputDelivery delivery_;
    // Last: its reader thread, which feeds the members above, ends first.
    AlsaSequencer sequencer_;
};

}  // namespace tavrix::midi
