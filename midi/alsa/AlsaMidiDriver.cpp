// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/alsa/AlsaMidiDriver.h"

#include <rtmidi/RtMidi.h>

#include <cctype>
#include <charconv>

#include "midi/PortDisplayName.h"
#include "midi/SystemPortName.h"
#include "midi/alsa/AlsaInputConnection.h"
#include "midi/driver/EditorClientName.h"
#include "midi/driver/MidiError.h"
#include "midi/driver/RtMidiPorts.h"

namespace tavrix::midi {

namespace {

bool IsOwnAlsaPort(const std::string& fullName) {
    return fullName.rfind(kEditorClientName, 0) == 0;
}

// RtMidi names an ALSA port "client:port client#:port#"; the numbers are its identity.
MidiPortInfo Describe(const std::string& rtMidiName) {
    MidiPortInfo info = AlsaPortNames(rtMidiName);
    const std::size_t blank = rtMidiName.rfind(' ');
    if (blank != std::string::npos) {
        const std::string_view numbers = std::string_view(rtMidiName).substr(blank + 1);
        const std::size_t colon = numbers.find(':');
        unsigned client = 0, port = 0;
        if (colon != std::string_view::npos) {
            std::from_chars(numbers.data(), numbers.data() + colon, client);
            std::from_chars(numbers.data() + colon + 1, numbers.data() + numbers.size(), port);
        }
        info.id = MidiPortId{client} << 16 | port;
    }
    return info;
}

std::vector<MidiPortInfo> ListPorts(RtMidi& midi) {
    std::vector<MidiPortInfo> ports;
    const unsigned count = midi.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        const std::string name = midi.getPortName(i);
        if (!name.empty() && !IsOwnAlsaPort(name)) ports.push_back(Describe(name));
    }
    NameListedPorts(ports);
    return ports;
}

// RtMidi's number for the port whose identity is id now; -1 when it is gone.
int CurrentPortNumber(RtMidi& midi, MidiPortId id) {
    const unsigned count = midi.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (Describe(midi.getPortName(i)).id == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

class AlsaMidiDriver::InputPort final : public MidiInputPort, public AlsaInputSink {
  public:
    InputPort(AlsaMidiDriver& driver, MidiReceiver& receiver)
        : driver_(driver), receiver_(receiver), tag_(driver.nextTag_.fetch_add(1)) {}
    ~InputPort() override { Close(); }

    MidiResult Open(MidiPortId id) {
        // Attached first: the first events may come at once.
        driver_.delivery_.Attach(tag_, receiver_);
        const MidiResult result = AlsaInputConnection::Open(
            static_cast<int>(id >> 16), static_cast<int>(id & 0xFFFF), *this, connection_);
        if (result != kMidiOk) driver_.delivery_.Detach(tag_);
        return result;
    }

    MidiResult Close() override {
        if (!connection_) return kMidiInvalidHandle;
        // Ends the reader thread first: what it pushed is delivered by the detach.
        connection_.reset();
        driver_.delivery_.Detach(tag_);
        return kMidiOk;
    }

  private:
    void Event(std::span<const uint8_t> bytes) noexcept override {
        std::lock_guard lock(driver_.pushMutex_);
        driver_.delivery_.Push(tag_, bytes);
    }
    void BatchEnd() noexcept override { driver_.delivery_.Wake(); }

    AlsaMidiDriver& driver_;
    MidiReceiver& receiver_;
    const uint32_t tag_;
    std::unique_ptr<AlsaInputConnection> connection_;
};

AlsaMidiDriver::AlsaMidiDriver()
    : delivery_(InputDelivery::kSystemRingBytes,
                [this] { droppedReport_.Print(delivery_.Dropped()); }) {
    try {
        probeIn_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kEditorClientName);
        probeOut_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kEditorClientName);
    } catch (const RtMidiError& error) {
        throw MidiError(error.getMessage());
    }
}

AlsaMidiDriver::~AlsaMidiDriver() = default;

MidiResult AlsaMidiDriver::ListInputs(std::vector<MidiPortInfo>& ports) {
    std::lock_guard lock(mutex_);
    ports = ListPorts(*probeIn_);
    return kMidiOk;
}

MidiResult AlsaMidiDriver::ListOutputs(std::vector<MidiPortInfo>& ports) {
    std::lock_guard lock(mutex_);
    ports = ListPorts(*probeOut_);
    return kMidiOk;
}

MidiResult AlsaMidiDriver::OpenInput(MidiPortId id, MidiReceiver& receiver,
                                     std::unique_ptr<MidiInputPort>& port) {
    {
        std::lock_guard lock(mutex_);
        if (CurrentPortNumber(*probeIn_, id) < 0) return kMidiBadDeviceId;
    }
    auto input = std::make_unique<InputPort>(*this, receiver);
    if (const MidiResult result = input->Open(id)) return result;
    port = std::move(input);
    return kMidiOk;
}

MidiResult AlsaMidiDriver::OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) {
    int number;
    {
        std::lock_guard lock(mutex_);
        number = CurrentPortNumber(*probeOut_, id);
    }
    if (number < 0) return kMidiBadDeviceId;
    auto output = std::make_unique<RtMidiOutputPort>(RtMidi::LINUX_ALSA, kEditorClientName);
    if (const MidiResult result = output->Open(static_cast<unsigned>(number))) return result;
    port = std::move(output);
    return kMidiOk;
}

}  // namespace tavrix::midi
