// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/DeviceConnection.h"

#include <clocale>
#include <exception>
#include <string>
#include <utility>

#include "device/DevicePortNames.h"
#include "device/RediscoveryRules.h"
#include "device/SynthesizerPorts.h"
#include "midi/SystemPortName.h"

namespace tavrix {

namespace {

// Highest output port that gets the first identity request: the editor's long-standing limit,
// which stored expectations rely on. Do not widen it; the poll asks the ports beyond it.
constexpr int32_t kLastFirstRequestPort = 5;
// Highest port that FormDestroy closes: the editor's long-standing limit, which stored
// expectations rely on. Do not widen it; the port lists close the others when they end.
constexpr int32_t kLastPortClosedOnDestroy = 6;
// Timer3 stops after this many ticks have passed.
constexpr int32_t kLastIdentityTick = 6;

std::vector<std::string> PortNames(const midi::TMidiDevices& list) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.Name(i));
    return names;
}

std::size_t Index(int32_t port) {
    return static_cast<std::size_t>(port);
}

std::vector<ListedPort> Listed(const std::vector<midi::MidiPortInfo>& ports) {
    std::vector<ListedPort> listed;
    listed.reserve(ports.size());
    for (const midi::MidiPortInfo& port : ports) {
        listed.push_back({port.id, midi::PortNameWithinLimit(port.name)});
    }
    return listed;
}

std::vector<ListedPort> Listed(const midi::TMidiDevices& list) {
    std::vector<ListedPort> listed;
    listed.reserve(static_cast<std::size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i) listed.push_back({list.Port(i).id, list.Name(i)});
    return listed;
}

PortSnapshot Snapshot(const midi::TMidiDevices& inputs, const midi::TMidiDevices& outputs) {
    return {Listed(inputs), Listed(outputs)};
}

// The system's ports as the lists would show them now; false when the system cannot list.
bool ListSystemPorts(midi::MidiDriver& driver, PortSnapshot& now) {
    std::vector<midi::MidiPortInfo> inputs;
    std::vector<midi::MidiPortInfo> outputs;
    if (driver.ListInputs(inputs) != midi::kMidiOk) return false;
    if (driver.ListOutputs(outputs) != midi::kMidiOk) return false;
    now = {Listed(inputs), Listed(outputs)};
    return true;
}

}  // namespace

std::string LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->decimal_point == nullptr ||
        conventions->decimal_point[0] == '\0') {
        return ".";
    }
    return conventions->decimal_point;
}

DeviceConnection::DeviceConnection(midi::MidiPorts& ports, UsbInventory& usb, LinkState& link,
                                   SysExReceiver& receiver, midi::MidiDataHandler& midiData,
                                   ConnectionView& view, std::string decimalSeparator)
    : ports_(ports),
      usb_(usb),
      link_(link),
      receiver_(receiver),
      midiData_(midiData),
      view_(view),
      decimalSeparator_(std::move(decimalSeparator)) {}

void DeviceConnection::Discover() {
    ShowPortLists();
    if (inputNames_.empty()) {
        FindNoDevice();
        return;
    }
    usbHubFound_ = usb_.HasDeviceWithIdPrefix(kDeviceUsbIdPrefix);
    if (!usbHubFound_) {
        FindNoDevice();
        return;
    }
    InstallHandlers();
    link_.DetectMode = DetectedBy::NoPort;
    link_.GsPort = 0;
    link_.GsPortFound = false;
    FindSynthesizerAndExactName();
    usbPortCount_ = 0;
    if (link_.DetectMode == DetectedBy::NoPort) {
        TakeUsbPorts();
    } else if (link_.DetectMode == DetectedBy::ExactName) {
        TakeExactNameInputs();
    }
    SendFirstIdentityRequest();
    view_.ShowUsbNum(std::to_string(link_.DevicePort.load()));
}

// Nor a synthesizer: the note route an earlier discovery set, whose port stayed open through
// the relist, ends as well.
void DeviceConnection::FindNoDevice() {
    ports_.MidiOutput().EndNoteRoute();
    CloseState();
}

void DeviceConnection::ShowPortLists() {
    inputNames_ = PortNames(ports_.MidiInput());
    view_.SetInputPortItems(inputNames_);
    outputNames_ = PortNames(ports_.MidiOutput());
    view_.SetOutputPortItems(outputNames_);
    inputMarks_.assign(inputNames_.size(), false);
    outputMarks_.assign(outputNames_.size(), false);
}

// The two handlers are the same on every discovery: they are installed by the first, before
// any input port opens, and left alone by the later ones, which run while ports stay open.
void DeviceConnection::InstallHandlers() {
    FollowPortNamesInReplies();
    midi::TMidiInput& input = ports_.MidiInput();
    if (input.OnMidiData != nullptr) return;
    input.OnMidiData = &midiData_;
    input.OnSysExData = &receiver_;
}

void DeviceConnection::FollowPortNamesInReplies() {
    // The reply lookup works on copies of the names: it runs on the MIDI thread.
    receiver_.SetReplyPortLookup(
        [inputs = inputNames_, outputs = outputNames_](int32_t port) -> std::optional<int32_t> {
            if (port < 0 || Index(port) >= inputs.size()) return std::nullopt;
            std::optional<int32_t> found;
            for (std::size_t i = 0; i < outputs.size(); ++i) {
                if (outputs[i] == inputs[Index(port)]) found = static_cast<int32_t>(i);
            }
            return found;
        });
}

// The synthesizer is looked for in the whole list: on Linux the order of the ports is the
// order in which the programs started, so a synthesizer started after the device comes after
// it. The device's own search still ends at its first port of the exact name.
void DeviceConnection::FindSynthesizerAndExactName() {
    for (std::size_t i = 0; i < outputNames_.size(); ++i) {
        const auto port = static_cast<int32_t>(i);
        if (IsSynthesizerPortName(outputNames_[i])) TakeSynthesizer(port);
        if (link_.DetectMode == DetectedBy::NoPort && IsDevicePortName(outputNames_[i])) {
            link_.DevicePort = port;
            link_.DetectMode = DetectedBy::ExactName;
            OpenMarkedOutput(port);
        }
    }
}

void DeviceConnection::TakeSynthesizer(int32_t port) {
    midi::TMidiOutput& output = ports_.MidiOutput();
    link_.GsPort = port;
    link_.GsPortFound = true;
    output.OpenDevice(port);
    // Where the system can forward the notes within its own cycle, the monitor leaves the
    // thru to it.
    output.RouteNotesTo(port);
    view_.CheckOutputPortItem(port);
}

void DeviceConnection::TakeUsbPorts() {
    for (std::size_t i = 0; i < outputNames_.size(); ++i) {
        if (!IsUsbPortName(outputNames_[i])) continue;
        const auto port = static_cast<int32_t>(i);
        link_.DevicePort = port;
        ++usbPortCount_;
        OpenMarkedOutput(port);
        link_.DetectMode = DetectedBy::UsbPrefix;
    }
    for (std::size_t i = 0; i < inputNames_.size(); ++i) {
        if (!IsUsbPortName(inputNames_[i])) continue;
        OpenMarkedInput(static_cast<int32_t>(i));
        link_.DetectMode = DetectedBy::UsbPrefix;
    }
}

void DeviceConnection::TakeExactNameInputs() {
    for (std::size_t i = 0; i < inputNames_.size(); ++i) {
        if (IsDevicePortName(inputNames_[i])) OpenMarkedInput(static_cast<int32_t>(i));
    }
}

// An output port is marked before it opens, so that a port whose opening failed counts as the
// device's; an input port only once it is open.
void DeviceConnection::OpenMarkedOutput(int32_t port) {
    outputMarks_[Index(port)] = true;
    ports_.MidiOutput().OpenDevice(port);
    view_.CheckOutputPortItem(port);
}

void DeviceConnection::OpenMarkedInput(int32_t port) {
    ports_.MidiInput().OpenDevice(port);
    inputMarks_[Index(port)] = true;
    view_.CheckInputPortItem(port);
}

void DeviceConnection::SendFirstIdentityRequest() {
    if (usbPortCount_ > 0) {
        for (int32_t port : MarkedOutputPorts()) {
            if (port <= kLastFirstRequestPort) SendIdentityRequest(port);
        }
        SetTimer3(true);
    } else if (link_.DetectMode == DetectedBy::ExactName) {
        SendIdentityRequest(link_.DevicePort);
        SetTimer3(true);
    }
}

void DeviceConnection::SendIdentityRequest(int32_t port) {
    ports_.MidiOutput().SendSysExText(port, IdentityRequestText);
}

std::vector<int32_t> DeviceConnection::MarkedOutputPorts() const {
    std::vector<int32_t> marked;
    for (std::size_t i = 0; i < outputMarks_.size(); ++i) {
        if (outputMarks_[i]) marked.push_back(static_cast<int32_t>(i));
    }
    return marked;
}

void DeviceConnection::Timer3Timer() {
    if (usbPortCount_ >= 2) {
        // Several "USB" ports: ask each of the ports discovery took in turn, since any of them
        // may be the device. The first versions asked output ports 0 and 1 in turn, whatever
        // discovery had taken, which asks unrelated ports and misses a device listed further
        // down; not to be restored.
        const std::vector<int32_t> marked = MarkedOutputPorts();
        SendIdentityRequest(marked[Index(identityTicks_) % marked.size()]);
    } else if (usbPortCount_ == 1 || link_.DetectMode == DetectedBy::ExactName) {
        SendIdentityRequest(link_.DevicePort);
    }
    AcceptIdentityReply();
    ++identityTicks_;
    if (identityTicks_ > kLastIdentityTick) SetTimer3(false);
}

void DeviceConnection::IdentityReplyArrived() {
    if (timer3On_) AcceptIdentityReply();
}

bool DeviceConnection::AcceptIdentityReply() {
    const std::optional<int32_t> version = receiver_.TakeIdentityReply();
    if (!version) return false;
    answered_ = true;
    view_.ShowVersionText(FirmwareVersionText(*version, decimalSeparator_));
    SetTimer3(false);
    view_.ShowConnectLabel(kConnectText, kConnectColour);
    return true;
}

// Always input port 0, wherever the device's input stands: a device lost while another input
// port remains goes unnoticed here. Kept on purpose; the watch on the system's ports
// (Rediscover) notices such a loss.
void DeviceConnection::TimerCheckUSBTimer() {
    const midi::ProbeResult result = ProbeInputPortZero();
    ports_.SetLastProbeResult(result);
    if (result == midi::ProbeResult::PortGone && !link_.Disconnected) {
        view_.ShowVersionText("");
        view_.ShowConnectLabel(kDisconnectText, kDisconnectColour);
        link_.Disconnected = true;
        view_.StopTimerCheckUsb();
    }
}

midi::ProbeResult DeviceConnection::ProbeInputPortZero() {
    return midi::ProbeResultFor(ports_.ProbeInputPort(0));
}

void DeviceConnection::CloseState() {
    view_.ShowConnectLabel(kDisconnectText, kDisconnectColour);
    link_.Disconnected = true;
}

void DeviceConnection::SetTimer3(bool enabled) {
    // The reply that a device which came back gives is awaited only while the poll runs.
    if (!enabled) receiver_.SetIdentityReplyListener({});
    timer3On_ = enabled;
    view_.SetTimer3Enabled(enabled);
}

bool DeviceConnection::Rediscover(bool syncWaiting) {
    PortSnapshot now;
    if (!ListSystemPorts(ports_.Driver(), now)) return true;  // its next change asks again
    const RediscoveryPlan plan = PlanRediscovery(CurrentHold(syncWaiting), now);
    if (plan.postpone) return false;
    switch (plan.device) {
        case DeviceStep::Connect:
            ConnectAsAtStart();
            break;
        case DeviceStep::Lose:
            LoseDevice(plan);
            break;
        case DeviceStep::Keep:
            if (plan.relist) KeepDevice(plan);
            break;
    }
    return true;
}

ConnectionHold DeviceConnection::CurrentHold(bool syncWaiting) {
    ConnectionHold hold;
    hold.listed = Snapshot(ports_.MidiInput(), ports_.MidiOutput());
    for (std::size_t i = 0; i < inputMarks_.size() && i < hold.listed.inputs.size(); ++i) {
        if (inputMarks_[i]) hold.deviceInputs.push_back(hold.listed.inputs[i].id);
    }
    for (std::size_t i = 0; i < outputMarks_.size() && i < hold.listed.outputs.size(); ++i) {
        if (outputMarks_[i]) hold.deviceOutputs.push_back(hold.listed.outputs[i].id);
    }
    const int32_t devicePort = link_.DevicePort.load();
    if (link_.DetectMode != DetectedBy::NoPort && devicePort >= 0 &&
        Index(devicePort) < hold.listed.outputs.size()) {
        hold.devicePort = hold.listed.outputs[Index(devicePort)].id;
    }
    hold.disconnected = link_.Disconnected;
    hold.awaitingAnswer = timer3On_ || syncWaiting;
    hold.answered = answered_;
    return hold;
}

// The window as the program's start leaves it, then discovery.
void DeviceConnection::ConnectAsAtStart() {
    SetTimer3(false);
    answered_ = false;
    identityTicks_ = 0;
    usbPortCount_ = 0;
    view_.ShowVersionText("");
    view_.ShowConnectLabel(kDisconnectText, kDisconnectColour);
    RelistPorts();
    // A reply the device gave on its former connection is no answer of the device now.
    receiver_.TakeIdentityReply();
    link_.Disconnected = false;
    link_.DetectMode = DetectedBy::NoPort;
    link_.DevicePort = 0;
    // The probe's result of the lost device would hold back every request.
    ports_.SetLastProbeResult(ProbeInputPortZero());
    view_.StartTimerCheckUsb();
    receiver_.SetIdentityReplyListener([this] { IdentityReplyArrived(); });
    Discover();
}

// As the presence probe declares the device lost, with the device's ports closed. The loss is
// shown whatever stays at input port 0: the presence probe alone, which looks at port 0 only,
// reports nothing while another input stays there, and a lost device would look connected.
void DeviceConnection::LoseDevice(const RediscoveryPlan& plan) {
    SetTimer3(false);
    answered_ = false;
    view_.ShowVersionText("");
    view_.ShowConnectLabel(kDisconnectText, kDisconnectColour);
    link_.Disconnected = true;
    view_.StopTimerCheckUsb();
    RelistPorts();
    ShowPortLists();
    FollowSynthesizer(plan.synthesizer);
}

// The device's ports, its SysEx output and the synthesizer at their places in the new lists.
// Their ports stayed open through the relist; a synthesizer that came is opened. Nothing is
// sent and the labels keep what they show.
void DeviceConnection::KeepDevice(const RediscoveryPlan& plan) {
    RelistPorts();
    ShowPortLists();
    if (plan.devicePort) link_.DevicePort = *plan.devicePort;
    FollowSynthesizer(plan.synthesizer);
    for (int32_t port : plan.deviceOutputs) OpenMarkedOutput(port);
    FollowPortNamesInReplies();
    for (int32_t port : plan.deviceInputs) OpenMarkedInput(port);
    view_.ShowUsbNum(std::to_string(link_.DevicePort.load()));
}

// After a relist: the thru forwards to port, or to nothing. A synthesizer's port that stayed is
// open and routed already; taking it again opens nothing.
void DeviceConnection::FollowSynthesizer(std::optional<int32_t> port) {
    if (port) {
        TakeSynthesizer(*port);
    } else {
        ports_.MidiOutput().EndNoteRoute();
    }
}

// The lists follow the system's ports: the ports that went are closed, every other port stays
// as it is, so that connections made to the editor's own ports (by a patchbay, by the user)
// and what is on its way through them survive a change elsewhere. The monitor's forward pauses
// while the synthesizer's index may move (a note route in the system goes on); the caller then
// takes the synthesizer again, or ends the route.
void DeviceConnection::RelistPorts() {
    link_.GsPortFound = false;
    link_.GsPort = 0;
    ports_.MidiInput().Relist();
    ports_.MidiOutput().Relist();
}

// The synthesizer's port is not closed here, and nothing is closed once the device is
// disconnected. Kept on purpose: the port lists close whatever is still open when they end.
// Only open ports are closed, and a failure does not stop the others: the first versions
// closed every marked port among 0..6, open or not, and stopped at the first failure, which
// left the ports after it open; not to be restored.
void DeviceConnection::FormDestroy() {
    if (link_.Disconnected) return;
    std::exception_ptr firstFailure;
    auto closeIfOpen = [&firstFailure](midi::TMidiDevices& list, int32_t port) {
        if (!list.IsOpen(port)) return;
        try {
            list.CloseDevice(port);
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    };
    for (int32_t i = 0; i <= kLastPortClosedOnDestroy; ++i) {
        if (Index(i) < inputMarks_.size() && inputMarks_[Index(i)]) {
            closeIfOpen(ports_.MidiInput(), i);
        }
        if (Index(i) < outputMarks_.size() && outputMarks_[Index(i)]) {
            closeIfOpen(ports_.MidiOutput(), i);
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace tavrix
