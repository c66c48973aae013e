// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <memory>

#include "app/DeviceLink.h"
#include "app/EditorConfiguration.h"
#include "app/FirstPaintWatch.h"
#include "app/MidiSystemOpening.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "ui/QtWindowThread.h"
#include "ui/TForm1.h"
#include "ui/ToolkitServices.h"

namespace tavrix {

// The editor as the program runs it: the main window and its device link, built in this order
// from the configuration. Creating it builds the window, then runs the window's creation
// handler FormCreate and, when that completed, hands over to device discovery: the device link
// starts on the chosen MIDI system and discovers the device. Destroying it runs the window's
// destroy handler, which closes the device's ports and then the whole link, and then destroys
// the window.
//
// Lives on the window's thread. services must outlive it.
class EditorComposition {
  public:
    // When the device link starts: as FormCreate's last step, or one turn of the event loop
    // after the window's first paint, so that the user sees the window before the MIDI system
    // (a JACK client, a sequencer) opens and discovery runs. After the first paint the system
    // opens on a thread of its own, and the window works on meanwhile; the link and discovery
    // follow once it has opened. A system that does not answer within the answer limit (a
    // stuck libjack) is given up: the error box says so, and the window gets a link on no MIDI
    // system.
    enum class LinkStart { InFormCreate, AfterFirstPaint };

    struct Options {
        LinkStart linkStart = LinkStart::InFormCreate;
        // Receives what the editor sends to the synthesizer port of the virtual MIDI system;
        // unused otherwise.
        midi::VirtualMidiDriver::Sink virtualSynthesizer;
        MidiSystem::DriverDecorator decorateDriver;
        std::chrono::milliseconds midiAnswerLimit = midi::kMidiSystemAnswerLimit;
    };

    // The configuration's preset path is not opened here: see EditorApplication.
    EditorComposition(ToolkitServices& services, EditorConfiguration configuration);
    EditorComposition(ToolkitServices& services, EditorConfiguration configuration,
                      Options options);
    ~EditorComposition();
    EditorComposition(const EditorComposition&) = delete;
    EditorComposition& operator=(const EditorComposition&) = delete;

    TForm1& Window() { return window_; }
    // Without a MIDI system when the chosen one could not be built (its error was shown in the
    // error box); null before it starts and once the window is being destroyed.
    DeviceLink* Link() { return link_.get(); }

  private:
    void FormCreate();
    void StartDeviceDiscovery();
    std::unique_ptr<DeviceLink> LinkOnTheChosenSystem();
    void OpenMidiSystemAside();
    void StartDeviceDiscoveryOn(MidiSystemOpening::Result result);
    void BuildLink(const std::function<std::unique_ptr<DeviceLink>()>& makeLink);
    void FormDestroy();

    const EditorConfiguration configuration_;
    const Options options_;
    TForm1 window_;
    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<FirstPaintWatch> firstPaintWatch_;
    QtWindowThread windowThread_;
    std::unique_ptr<MidiSystemOpening> opening_;
};

}  // namespace tavrix
