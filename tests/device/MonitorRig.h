// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "device/LinkState.h"
#include "device/MidiMonitor.h"
#include "device/MonitorView.h"
#include "midi/MidiPorts.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "tests/support/QueuedWindowThread.h"

namespace tavrix {

// The monitor strip as the window's thread sees it.
class RecordingMonitorView : public MonitorView {
  public:
    int32_t MonitorBaseIndex() const override { return baseIndex; }
    void ShowMonitorTexts(const MonitorTexts& texts) override {
        labels = texts;
        ++updates;
    }

    int32_t baseIndex = kMonitorBaseDecimal;
    MonitorTexts labels;
    int updates = 0;
};

// The monitor on a virtual MIDI system: the device's input port feeds it, output port 0 is
// the device and output port 1 the synthesizer. Each output port records what it receives,
// on the sending thread (the MIDI callback thread for the thru).
class MonitorRig {
  public:
    // The synthesizer's port at index 1 counts as found unless told otherwise.
    explicit MonitorRig(bool synthesizerFound = true) {
        services.AddOutputPort("Tavrix-Q7", Recorder(toDevice));
        services.AddOutputPort("Microsoft GS Wavetable Synth", Recorder(toSynthesizer));
        input = services.AddInputPort("Tavrix-Q7");
        ports = std::make_unique<midi::MidiPorts>(services);
        link.GsPort.store(synthesizerFound ? 1 : 0);
        link.GsPortFound.store(synthesizerFound);
        monitor = std::make_unique<MidiMonitor>(ports->MidiOutput(), link, window, view);
        ports->MidiInput().OnMidiData = monitor.get();
        ports->MidiInput().OpenDevice(0);
    }

    ~MonitorRig() { ports->MidiInput().CloseDevice(0); }

    // Sends the messages from the device and waits until the monitor has handled them.
    void Play(std::span<const MidiShortMessage> messages) {
        for (const auto& m : messages)
            services.InjectShortMessage(input, m.Status, m.Data1, m.Data2);
        services.WaitUntilIdle();
    }

    using Received = std::vector<std::vector<uint8_t>>;

    midi::VirtualMidiDriver services;
    uint32_t input = 0;
    Received toDevice;
    Received toSynthesizer;
    std::unique_ptr<midi::MidiPorts> ports;
    LinkState link;
    testing::QueuedWindowThread window;
    RecordingMonitorView view;
    std::unique_ptr<MidiMonitor> monitor;

  private:
    static midi::VirtualMidiDriver::Sink Recorder(Received& into) {
        return [&into](std::span<const uint8_t> bytes) {
            into.emplace_back(bytes.begin(), bytes.end());
        };
    }
};

}  // namespace tavrix
