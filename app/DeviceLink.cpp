#include "app/DeviceLink.h"

#include <QComboBox>
#include <QTimer>
#include <utility>

#include "midi/VirtualMidiServices.h"
#include "ui/CommandLabel.h"
#include "ui/TForm1.h"

namespace tavrix {

namespace {

constexpr const char* kVirtualDeviceCaptionSuffix = " — virtual device";

}  // namespace

DeviceLink::DeviceLink(TForm1& form, midi::VirtualMidiServices::Sink virtualSynthesizer)
    : DeviceLink(form, std::make_unique<MidiSystem>(std::move(virtualSynthesizer))) {}

DeviceLink::DeviceLink(TForm1& form, WithoutMidiSystem)
    : DeviceLink(form, std::unique_ptr<MidiSystem>()) {}

DeviceLink::DeviceLink(TForm1& form, std::unique_ptr<MidiSystem> system)
    : system_(std::move(system)),
      noSystem_(system_ ? nullptr : std::make_unique<midi::VirtualMidiServices>()),
      usb_(system_ ? MakeUsbInventory(system_->IsVirtual())
                   : std::make_unique<VirtualUsbInventory>(false)),
      windowThread_(form, form.Services()),
      connectionView_(form),
      ports_(std::make_unique<midi::MidiPorts>(system_ ? system_->Services() : *noSystem_)),
      receiver_(link_, windowThread_, form.Table(), [&form] { form.RegainData(); }),
      monitor_(ports_->MidiOutput(), link_, windowThread_, form),
      connection_(
          *ports_, *usb_, link_, receiver_,
          [this](int32_t Port, uint8_t Status, uint8_t Data1, uint8_t Data2) {
              monitor_.HandleMidiData(Port, Status, Data1, Data2);
          },
          connectionView_),
      sync_(ports_->MidiOutput(), link_, form, form) {
    if (system_ && system_->IsVirtual()) {
        form.SetCaptionSuffix(QString::fromUtf8(kVirtualDeviceCaptionSuffix));
    }
    ConnectWidgets(form);
}

DeviceLink::~DeviceLink() {
    ports_.reset();
}

void DeviceLink::ConnectWidgets(TForm1& form) {
    auto onTick = [&](const char* timer, std::function<void()> handler) {
        QObject::connect(&form.Child<QTimer>(timer), &QTimer::timeout, &connections_,
                         form.Guarded(std::move(handler)));
    };
    auto onClick = [&](const char* label, std::function<void()> handler) {
        QObject::connect(&form.Child<CommandLabel>(label), &CommandLabel::Clicked, &connections_,
                         form.Guarded(std::move(handler)));
    };
    onTick("Timer3", [this] { connection_.Timer3Timer(); });
    onTick("TimerCheckUSB", [this] { connection_.TimerCheckUSBTimer(); });
    onTick("TimerSyncFW", [this] { sync_.TimerSyncFWTimer(); });
    onTick("TimerSyncPC", [this] { sync_.TimerSyncPCTimer(); });
    onClick("BtnSyncFw", [this] { sync_.BtnSyncFwClick(); });
    onClick("BtnSyncPc", [this] { sync_.BtnSyncPcClick(); });
    onClick("BtnReset", [this] { sync_.BtnResetClick(); });
    QObject::connect(&form.Child<QComboBox>("CmbDataDis"), &QComboBox::activated, &connections_,
                     form.Guarded([this] { monitor_.CmbDataDisClick(); }));
}

}  // namespace tavrix
