// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QObject>
#include <memory>
#include <string_view>

#include "app/MidiSystem.h"
#include "app/PortChangeWatch.h"
#include "device/DeviceConnection.h"
#include "device/DeviceSettings.h"
#include "device/LinkState.h"
#include "device/MidiMonitor.h"
#include "device/SyncCommands.h"
#include "device/SysExReceiver.h"
#include "midi/MidiPorts.h"
#include "ui/FormConnectionView.h"
#include "ui/QtWindowThread.h"
#include "usb/UsbInventory.h"
#include "usb/UsbMonitor.h"

namespace tavrix {

class TForm1;

// The device link of one editor window: the MIDI system and its port layer, the USB
// inventory, the SysEx receiver, the live monitor, discovery and the synchronisation commands,
// wired to the window's command labels, base selector and timers.
//
// Built and destroyed on the window's thread, while the window exists; the window must outlive
// it. Every widget handler it connects runs through the window's guard and ends with the link.
// Tasks it posts from the MIDI thread go to the window's event queue with the window as
// context, so Qt drops those still waiting when the window is destroyed.
class DeviceLink {
  public:
    // On the MIDI system and the USB inventory settings choose. The window caption gets
    // " — virtual device" on the virtual MIDI system. Raises what the choice of the MIDI system
    // (midi::MidiError), the USB inventory (std::runtime_error) or the port lists
    // (midi::MidiError; the input list is made first) raise. virtualSynthesizer, decorate: see
    // MidiSystem.
    DeviceLink(TForm1& form, const DeviceSettings& settings,
               midi::VirtualMidiDriver::Sink virtualSynthesizer = {},
               const MidiSystem::DriverDecorator& decorate = {});
    // The same on a MIDI system opened already: raises what the USB inventory or the port lists
    // raise.
    DeviceLink(TForm1& form, const DeviceSettings& settings, midi::OpenedMidiDriver opened,
               midi::VirtualMidiDriver::Sink virtualSynthesizer,
               const MidiSystem::DriverDecorator& decorate);
    // A link on no MIDI system, for a window whose chosen system could not be built: the
    // commands, the timers and the base selector have their handlers, but no port exists, so
    // nothing is sent and the presence probe finds the device gone. Raises nothing of the
    // system or the inventory; there is no System().
    struct WithoutMidiSystem {};
    DeviceLink(TForm1& form, WithoutMidiSystem);
    // Closes every port first, so that no MIDI callback reaches the receiver or the monitor
    // while they are destroyed and nothing more is posted to the window.
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Device discovery at the end of the window's creation; from then on, discovery again
    // whenever the system's ports (or the USB devices) have changed.
    void Discover();
    // From the window's destroy handler: closes the ports discovery opened.
    void FormDestroy() { connection_.FormDestroy(); }

    bool HasMidiSystem() const { return system_ != nullptr; }
    MidiSystem& System() { return *system_; }
    const LinkState& Link() const { return link_; }
    DeviceConnection& Connection() { return connection_; }
    MidiMonitor& Monitor() { return monitor_; }
    SyncCommands& Sync() { return sync_; }

  private:
    // system null: no MIDI system, the ports are those of a system without any, and the USB
    // inventory finds nothing. usbSetting: see MakeUsbInventory.
    DeviceLink(TForm1& form, std::unique_ptr<MidiSystem> system, std::string_view usbSetting);
    void ConnectWidgets(TForm1& form);
    bool SyncWaiting() const;

    std::unique_ptr<MidiSystem> system_;
    std::unique_ptr<midi::VirtualMidiDriver> noSystem_;
    std::unique_ptr<UsbInventory> usb_;
    LinkState link_;
    QtWindowThread windowThread_;
    FormConnectionView connectionView_;
    std::unique_ptr<midi::MidiPorts> ports_;
    // The output list, made after the input list.
    midi::TMidiOutput& output_;
    SysExReceiver receiver_;
    MidiMonitor monitor_;
    DeviceConnection connection_;
    SyncCommands sync_;
    // Context of the widget connections, so that they end with the link.
    QObject connections_;
    TForm1& form_;
    std::unique_ptr<UsbMonitor> usbMonitor_;
    std::unique_ptr<PortChangeWatch> portWatch_;
};

}  // namespace tavrix
