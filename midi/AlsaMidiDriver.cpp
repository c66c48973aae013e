/*
 * Lists the ALSA sequencer's ports and opens them as input and output objects, each with its own
 * RtMidi client. Two long-lived probes, shared under the driver's mutex, enumerate ports and turn
 * a stable port id into RtMidi's number of the moment; a new RtMidi object then connects to that
 * number. Incoming messages go from RtMidi's thread through the parser to the receiver, while
 * outgoing ones go straight to RtMidi under the port's own mutex. Errors RtMidi reports through
 * its callback set a flag that opening and sending turn into result codes.
 */
#include "midi/AlsaMidiDriver.h"

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <cctype>
#include <charconv>

#include "midi/CompleteMidiMessages.h"
#include "midi/MidiError.h"
#include "midi/MidiInputParser.h"
#include "midi/SystemPortName.h"

namespace tavrix::midi {

namespace {

constexpr const char* kClientName = "Tavrix-Q7 Editor";

// Searching backwards from position 0 can match only at the start, so this is a prefix test: the
// client name comes first in RtMidi's port name.
bool IsOwnPort(const std::string& fullName) {
    return fullName.rfind(kClientName, 0) == 0;
}

// RtMidi names an ALSA port "client:port client#:port#"; the numbers are its identity.
MidiPortInfo Describe(const std::string& rtMidiName) {
    MidiPortInfo info;
    info.name = AlsaPortDisplayName(rtMidiName);
    // The last blank splits off the numbers, since names may hold blanks too: "Synth:Synth MIDI 1
    // 20:0" gives the full name "Synth:Synth MIDI 1", the client "Synth" and the numbers "20:0".
    // Without a blank the whole text is the full name and the id stays 0.
    const std::size_t blank = rtMidiName.rfind(' ');
    info.fullName = rtMidiName.substr(0, blank);
    info.clientName = info.fullName.substr(0, info.fullName.find(':'));
    if (blank != std::string::npos) {
        const std::string_view numbers = std::string_view(rtMidiName).substr(blank + 1);
        const std::size_t colon = numbers.find(':');
        unsigned client = 0, port = 0;
        if (colon != std::string_view::npos) {
            std::from_chars(numbers.data(), numbers.data() + colon, client);
            std::from_chars(numbers.data() + colon + 1, numbers.data() + numbers.size(), port);
        }
        // The client number is widened to 64 bits before the shift and sits above the port's 16
        // bits: 20:0 becomes 1310720, 20:1 becomes 1310721.
        info.id = MidiPortId{client} << 16 | port;
    }
    return info;
}

std::vector<MidiPortInfo> ListPorts(RtMidi& midi) {
    std::vector<MidiPortInfo> ports;
    const unsigned count = midi.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        const std::string name = midi.getPortName(i);
        // RtMidi gives an empty name for a number that is no longer valid, as when a port vanishes
        // between the count and this call.
        if (!name.empty() && !IsOwnPort(name)) ports.push_back(Describe(name));
    }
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

// Set by RtMidi's error callback: with a callback installed RtMidi reports its errors there
// instead of throwing.
void NoteError(RtMidiError::Type type, const std::string&, void* failed) {
    // Warnings leave the flag alone, so they fail neither an open nor a send.
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) {
        static_cast<std::atomic<bool>*>(failed)->store(true);
    }
}

class Input final : public MidiInputPort {
  public:
    explicit Input(MidiReceiver& receiver) : parser_(receiver) {}
    ~Input() override { Close(); }

    MidiResult Open(int number) {
        try {
            // No error callback exists yet during construction, so a sequencer that cannot be
            // reached throws here and becomes kMidiNoDriver.
            midi_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kClientName);
            midi_->setErrorCallback(&NoteError, &failed_);
            // Both write fields the input thread reads: set before the port opens.
            midi_->ignoreTypes(false, false, false);
            midi_->setCallback(&Input::OnInput, this);
            midi_->openPort(static_cast<unsigned>(number), "in");
        } catch (const RtMidiError&) {
            return kMidiNoDriver;
        }
        // A failed connection raises no exception by now, so both the port's state and the flag
        // are checked.
        return midi_->isPortOpen() && !failed_.load() ? kMidiOk : kMidiAllocated;
    }

    MidiResult Close() override {
        if (!midi_) return kMidiInvalidHandle;
        // Joins RtMidi's input thread: no callback runs after it.
        midi_->closePort();
        midi_->cancelCallback();
        midi_.reset();
        // The parser is fed on the input thread, so it is flushed only once that thread has ended.
        // A second Close returns before this.
        parser_.Flush();
        return kMidiOk;
    }

  private:
    static void OnInput(double, std::vector<unsigned char>* message, void* self) {
        static_cast<Input*>(self)->parser_.Feed(*message);
    }

    std::atomic<bool> failed_{false};
    MidiInputParser parser_;
    std::unique_ptr<RtMidiIn> midi_;
};

class Output final : public MidiOutputPort {
  public:
    ~Output() override { Close(); }

    MidiResult Open(int number) {
        try {
            midi_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kClientName);
            midi_->setErrorCallback(&NoteError, &failed_);
            midi_->openPort(static_cast<unsigned>(number), "out");
        } catch (const RtMidiError&) {
            return kMidiNoDriver;
        }
        return midi_->isPortOpen() && !failed_.load() ? kMidiOk : kMidiAllocated;
    }

    MidiResult Close() override {
        std::lock_guard lock(mutex_);
        if (!midi_) return kMidiInvalidHandle;
        midi_->closePort();
        midi_.reset();
        return kMidiOk;
    }

  private:
    MidiResult Send(std::span<const uint8_t> message) override {
        std::lock_guard lock(mutex_);
        if (!midi_) return kMidiInvalidHandle;
        // Clears what an earlier call left, so the result speaks of this message alone; the mutex
        // keeps another send from mixing in its error.
        failed_.store(false);
        midi_->sendMessage(message.data(), message.size());
        return failed_.load() ? kMidiError : kMidiOk;
    }

    std::mutex mutex_;  // sends and the close do not overlap
    std::atomic<bool> failed_{false};
    std::unique_ptr<RtMidiOut> midi_;
};

}  // namespace

AlsaMidiDriver::AlsaMidiDriver() {
    try {
        probeIn_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kClientName);
        probeOut_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kClientName);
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
    int number;
    {
        std::lock_guard lock(mutex_);
        // The lock covers only the lookup, as the new port has an RtMidi object of its own and
        // does not touch the probe.
        number = CurrentPortNumber(*probeIn_, id);
    }
    if (number < 0) return kMidiBadDeviceId;
    auto input = std::make_unique<Input>(receiver);
    // kMidiOk is 0, so any non-zero result is a failure: the half-opened input is destroyed on
    // return and the caller's port stays as it was.
    if (const MidiResult result = input->Open(number)) return result;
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
    auto output = std::make_unique<Output>();
    if (const MidiResult result = output->Open(number)) return result;
    port = std::move(output);
    return kMidiOk;
}

}  // namespace tavrix::midi
