// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/DeviceLink.h"

#include <QComboBox>
#include <QTimer>
#include <utility>

#include "ui/CommandLabel.h"
#include "ui/TForm1.h"

namespace tavrix {

namespace {

// Assembles one window's device link. The public constructors all end in the private one, which
// settles on a MIDI driver, builds the ports on it and sets up receiver, monitor, discovery and
// sync commands around one shared link state. Widget signals then reach those parts through
// guarded handlers. Discover() comes after construction and adds the port watch, which the
// destructor takes down first.
constexpr const char* kVirtualDeviceCaptionSuffix = " — virtual device";

// The port layer lists the input ports first, then the output ports; when both fail, the input
// list's error is the one raised.
midi::TMidiOutput& ListInputsThenOutputs(midi::MidiPorts& ports) {
    // The result is dropped: the call is made so that an input error is raised before the output
    // list is asked for.
    ports.MidiInput();
    return ports.MidiOutput();
}

}  // namespace

DeviceLink::DeviceLink(TForm1& form, const DeviceSettings& settings,
                       midi::VirtualMidiDriver::Sink virtualSynthesizer,
                       const MidiSystem::DriverDecorator& decorate)
    : DeviceLink(form,
                 std::make_unique<MidiSystem>(settings.midiBackend, std::move(virtualSynthesizer),
                                              decorate),
                 settings.usbInventory) {}

DeviceLink::DeviceLink(TForm1& form, const DeviceSettings& settings, midi::OpenedMidiDriver opened,
                       midi::VirtualMidiDriver::Sink virtualSynthesizer,
                       const MidiSystem::DriverDecorator& decorate)
    : DeviceLink(
          form,
          std::make_unique<MidiSystem>(std::move(opened), std::move(virtualSynthesizer), decorate),
          settings.usbInventory) {}

DeviceLink::DeviceLink(TForm1& form, WithoutMidiSystem)
    : DeviceLink(form, std::unique_ptr<MidiSystem>(), {}) {}

// Members are built in the order the class declares them, so system_ is set before the lines that
// test it; the parameter is already empty by then. Exactly one of system_ and noSystem_ is
// non-null, which gives ports_ a driver either way. With no system, usbSetting is not read and
// usbMonitor_ stays null.
DeviceLink::DeviceLink(TForm1& form, std::unique_ptr<MidiSystem> system,
                       std::string_view usbSetting)
    : system_(std::move(system)),
      noSystem_(system_ ? nullptr : std::make_unique<midi::VirtualMidiDriver>()),
      usb_(system_ ? MakeUsbInventory(usbSetting, system_->IsVirtual())
                   : std::make_unique<VirtualUsbInventory>(false)),
      windowThread_(form, form.Services()),
      connectionView_(form),
      ports_(std::make_unique<midi::MidiPorts>(system_ ? system_->Driver() : *noSystem_)),
      output_(ListInputsThenOutputs(*ports_)),
      receiver_(link_, windowThread_, form.Document(), form),
      monitor_(output_, link_, windowThread_, form),
      connection_(*ports_, *usb_, link_, receiver_, monitor_, connectionView_),
      sync_(output_, link_, form, form.Document()),
      form_(form),
      usbMonitor_(system_ ? MakeUsbMonitor(usbSetting, system_->IsVirtual()) : nullptr) {
    if (system_ && system_->IsVirtual()) {
        form.SetCaptionSuffix(QString::fromUtf8(kVirtualDeviceCaptionSuffix));
    }
    ConnectWidgets(form);
}

// The watch goes first because its callback calls connection_, which works on the ports. Left to
// member order, ports_ would outlast the receiver and the monitor, as it is declared before them.
DeviceLink::~DeviceLink() {
    portWatch_.reset();
    ports_.reset();
}

// The watch gets the same driver as ports_. SyncWaiting() is evaluated at each rediscovery, not
// once here, so it reflects a sync begun since.
void DeviceLink::Discover() {
    // Watching first: a port that appears while discovery runs is looked at right after it.
    portWatch_ = std::make_unique<PortChangeWatch>(
        form_, system_ ? system_->Driver() : *noSystem_, usbMonitor_.get(),
        [this] { return connection_.Rediscover(SyncWaiting()); },
        [this](const std::function<void()>& handler) { form_.RunHandler(handler); });
    connection_.Discover();
}

bool DeviceLink::SyncWaiting() const {
    return sync_.DeviceWatcher().CurrentState() == SyncWatcher::State::Waiting ||
           sync_.EditorWatcher().CurrentState() == SyncWatcher::State::Waiting;
}

// The handlers capture this. connections_ is declared after the parts they call, so it is
// destroyed before them and takes the connections along.
void DeviceLink::ConnectWidgets(TForm1& form) {
    const TForm1::DeviceCommandWidgets widgets = form.DeviceCommands();
    auto onTick = [&](QTimer& timer, std::function<void()> handler) {
        QObject::connect(&timer, &QTimer::timeout, &connections_, form.Guarded(std::move(handler)));
    };
    auto onClick = [&](CommandLabel& label, std::function<void()> handler) {
        QObject::connect(&label, &CommandLabel::Clicked, &connections_,
                         form.Guarded(std::move(handler)));
    };
    onTick(widgets.Timer3, [this] { connection_.Timer3Timer(); });
    onTick(widgets.TimerCheckUSB, [this] { connection_.TimerCheckUSBTimer(); });
    onTick(widgets.TimerSyncFW, [this] { sync_.TimerSyncFWTimer(); });
    onTick(widgets.TimerSyncPC, [this] { sync_.TimerSyncPCTimer(); });
    onClick(widgets.BtnSyncFw, [this] { sync_.BtnSyncFwClick(); });
    onClick(widgets.BtnSyncPc, [this] { sync_.BtnSyncPcClick(); });
    onClick(widgets.BtnReset, [this] { sync_.BtnResetClick(); });
    // activated fires on a user's choice, even of the entry already selected, but not when code
    // changes the index.
    QObject::connect(&widgets.CmbDataDis, &QComboBox::activated, &connections_,
                     form.Guarded([this] { monitor_.CmbDataDisClick(); }));
}

}  // namespace tavrix
