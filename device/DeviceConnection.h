// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/ConnectionView.h"
#include "device/LinkState.h"
#include "device/RediscoveryRules.h"
#include "device/SysExReceiver.h"
#include "midi/MidiInputHandlers.h"
#include "midi/MidiPorts.h"
#include "usb/UsbInventory.h"

namespace tavrix {

// The decimal separator of the C library's current locale, whole: in a UTF-8 locale it may take
// several bytes (U+066B in Persian locales). "." when the locale has none.
std::string LocaleDecimalSeparator();

// Finds the device at start-up, opens its ports and the synthesizer's, asks for its identity,
// shows the firmware version once it answers, and notices when MIDI input port 0 goes away;
// looks again whenever the system's ports change.
//
// Every member runs on the window's thread. The ports, the inventory, the link state, the
// receiver, the short-message handler and the view must outlive the connection. Errors of the
// MIDI system and of the inventory (midi::MidiError, std::runtime_error) reach the caller where
// they arise; what was done before stays done.
class DeviceConnection {
  public:
    // midiData (the monitor's) becomes the input list's OnMidiData handler, the receiver its
    // OnSysExData handler.
    DeviceConnection(midi::MidiPorts& ports, UsbInventory& usb, LinkState& link,
                     SysExReceiver& receiver, midi::MidiDataHandler& midiData, ConnectionView& view,
                     std::string decimalSeparator = LocaleDecimalSeparator());
    DeviceConnection(const DeviceConnection&) = delete;
    DeviceConnection& operator=(const DeviceConnection&) = delete;

    // Discovery, from the window's creation (and from Rediscover): lists the ports, asks the USB
    // inventory, installs the handlers, opens the synthesizer's port (wherever it stands in the
    // list) and the device's ports (by the exact name "Tavrix-Q7", else every port whose name
    // begins with "USB"), sends the first identity request and starts Timer3 when there is a
    // port to ask.
    void Discover();

    // Timer3, every 300 ms, at most 7 ticks: repeats the identity request; when the last
    // received SysEx message is an identity reply, shows its version and "Connect".
    void Timer3Timer();

    // An identity reply came in (the receiver's listener, on the window's thread). A device
    // that came back while the editor runs is shown "Connect" at once, as soon as it answers
    // the request that rediscovery sent, instead of at Timer3's next tick; at start-up Timer3
    // alone looks.
    void IdentityReplyArrived();

    // What Timer3's tick does with a reply, without its request and without counting a tick:
    // for a caller that waits for the reply instead of for the tick. True when a reply was
    // taken (the version and "Connect" shown, Timer3 stopped).
    bool AcceptIdentityReply();

    // TimerCheckUSB, every 1000 ms: probes input port 0 into LastProbeResult; when it is gone
    // (ProbeResult::PortGone), declares the device lost and stops the timer.
    void TimerCheckUSBTimer();

    // The device is absent: "Disconnect" in red, Disconnected := true.
    void CloseState();

    // After the system's ports changed, once the changes have settled (see RediscoveryRules):
    // a device that appeared is connected exactly as at start, one that went is lost
    // ("Disconnect" as the presence probe shows it), and the port lists, the window's boxes and
    // the synthesizer follow the system's ports. The table, the window's edits and the
    // synchronisation watchers are left alone, and a device that comes back is sent only the
    // identity requests of discovery. Only ports that went are closed and only the ports of a
    // new device or synthesizer are opened: every other port stays open as it is. syncWaiting:
    // a synchronisation watcher waits for the device's answer. False when it must be asked
    // again later: the device's answer is awaited while a relist would move the ports'
    // indices, by which an answer is matched with its port. Raises what the MIDI system and
    // the inventory raise.
    bool Rediscover(bool syncWaiting);

    // From the window's destroy handler: unless disconnected, closes the device's ports among
    // 0..6 that discovery marked and that are open. Goes on past a failure and raises the
    // first one at the end.
    void FormDestroy();

    // One flag per port: discovery opened it as one of the device's ports.
    const std::vector<bool>& OutputMarks() const { return outputMarks_; }
    const std::vector<bool>& InputMarks() const { return inputMarks_; }

  private:
    ConnectionHold CurrentHold(bool syncWaiting);
    void ConnectAsAtStart();
    void LoseDevice(const RediscoveryPlan& plan);
    void KeepDevice(const RediscoveryPlan& plan);
    void RelistPorts();
    void TakeSynthesizer(int32_t port);
    void FollowSynthesizer(std::optional<int32_t> port);
    void SetTimer3(bool enabled);
    midi::ProbeResult ProbeInputPortZero();
    void FindNoDevice();
    void ShowPortLists();
    void InstallHandlers();
    void FollowPortNamesInReplies();
    void FindSynthesizerAndExactName();
    void TakeUsbPorts();
    void TakeExactNameInputs();
    void SendFirstIdentityRequest();
    void SendIdentityRequest(int32_t port);
    std::vector<int32_t> MarkedOutputPorts() const;
    void OpenMarkedOutput(int32_t port);
    void OpenMarkedInput(int32_t port);

    midi::MidiPorts& ports_;
    UsbInventory& usb_;
    LinkState& link_;
    SysExReceiver& receiver_;
    midi::MidiDataHandler& midiData_;
    ConnectionView& view_;
    std::string decimalSeparator_;

    std::vector<std::string> inputNames_;
    std::vector<std::string> outputNames_;
    std::vector<bool> outputMarks_;
    std::vector<bool> inputMarks_;
    int32_t usbPortCount_ = 0;
    int32_t identityTicks_ = 0;
    bool usbHubFound_ = false;
    bool timer3On_ = false;
    // The device answered the identity request on the ports discovery took.
    bool answered_ = false;
};

}  // namespace tavrix
