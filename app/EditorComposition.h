// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <string>

#include "app/DeviceLink.h"
#include "midi/VirtualMidiDriver.h"
#include "ui/TForm1.h"
#include "ui/ToolkitServices.h"

namespace tavrix {

// The editor as the program runs it: the main window and its device link. Creating it creates
// the window, whose FormCreate ends with starting the device link on the chosen MIDI system
// and discovering the device; destroying it destroys the window, whose FormDestroy closes the
// device's ports and then the whole link.
//
// Lives on the window's thread. services must outlive it.
class EditorComposition {
  public:
    // When the device link starts: inside FormCreate, or one turn of the event loop after the
    // window's first paint, so that the user sees the window before the MIDI system (a JACK
    // client, a sequencer) opens and discovery runs.
    enum class LinkStart { InFormCreate, AfterFirstPaint };

    struct Options {
        LinkStart linkStart = LinkStart::InFormCreate;
        // Receives what the editor sends to the synthesizer port of the virtual MIDI system
        // (TAVRIX_Q7_MIDI=virtual); unused otherwise.
        midi::VirtualMidiDriver::Sink virtualSynthesizer;
        MidiSystem::DriverDecorator decorateDriver;
    };

    // programFolder ends with '/'.
    EditorComposition(ToolkitServices& services, std::string programFolder,
                      midi::VirtualMidiDriver::Sink virtualSynthesizer = {});
    EditorComposition(ToolkitServices& services, std::string programFolder, Options options);
    ~EditorComposition();
    EditorComposition(const EditorComposition&) = delete;
    EditorComposition& operator=(const EditorComposition&) = delete;

    TForm1& Window() { return *window_; }
    // Without a MIDI system when the chosen one could not be built (its error was shown in the
    // error box); null before it starts and once the window is being destroyed.
    DeviceLink* Link() { return link_.get(); }

  private:
    TForm1::Hooks Hooks();
    void BuildLink(TForm1& form);
    void StartLink(TForm1& form);
    void StartLinkAfterFirstPaint(TForm1& form);

    Options options_;
    bool linkAttempted_ = false;
    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<QObject> firstPaintWatch_;
    std::unique_ptr<TForm1> window_;
};

}  // namespace tavrix
