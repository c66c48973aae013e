#include "midi/RtMidiServices.h"

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <string_view>

#include "midi/MidiError.h"
#include "midi/SystemMidiServices.h"
#include "midi/SystemPortName.h"

namespace tavrix::midi {

namespace {

constexpr const char* kClientName = "Tavrix-Q7 Editor";
// Room for a burst of well over 10,000 short messages (8 bytes each in the ring) and for
// several long SysEx messages.
constexpr std::size_t kFeedCapacity = std::size_t{1} << 20;

RtMidi::Api ApiFor(bool jack) {
    return jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

bool IsOwnPort(const std::string& fullName) {
    return fullName.rfind(kClientName, 0) == 0;
}

// Named as a list: a port's name depends on the other ports of its device or program.
std::vector<std::string> DisplayNames(bool jack, const std::vector<std::string>& fullNames) {
    return jack ? JackPortDisplayNames(fullNames) : AlsaPortDisplayNames(fullNames);
}

std::vector<std::string> ListPorts(RtMidi& midi) {
    std::vector<std::string> names;
    const unsigned count = midi.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        std::string name = midi.getPortName(i);
        if (!name.empty() && !IsOwnPort(name)) names.push_back(std::move(name));
    }
    return names;
}

// RtMidi's number for the port named fullName now; -1 when it is gone.
int CurrentPortNumber(RtMidi& midi, const std::string& fullName) {
    const unsigned count = midi.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (midi.getPortName(i) == fullName) return static_cast<int>(i);
    }
    return -1;
}

// Set by RtMidi's error callback: with a callback installed RtMidi reports its errors there
// instead of throwing.
void NoteError(RtMidiError::Type type, const std::string&, void* failed) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) {
        static_cast<std::atomic<bool>*>(failed)->store(true);
    }
}

// Runs on RtMidi's input thread, on JACK inside the real-time process callback: copies the
// message into the feed and nothing else.
void OnInput(double, std::vector<unsigned char>* message, void* feed) {
    static_cast<InputFeed*>(feed)->PushMessage(*message);
}

template <typename Midi>
std::unique_ptr<Midi> CreatePort(bool jack, std::atomic<bool>& failed) {
    auto midi = std::make_unique<Midi>(ApiFor(jack), kClientName);
    midi->setErrorCallback(&NoteError, &failed);
    return midi;
}

struct Input final : ThreadedMidiServices::SystemInput {
    ~Input() override {
        if (midi) {
            midi->closePort();
            midi->cancelCallback();
        }
    }
    std::atomic<bool> failed{false};
    std::unique_ptr<RtMidiIn> midi;
};

struct Output final : ThreadedMidiServices::SystemOutput {
    ~Output() override {
        if (midi) midi->closePort();
    }
    MidiResult Send(std::span<const uint8_t> message) override {
        failed.store(false);
        midi->sendMessage(message.data(), message.size());
        return failed.load() ? kMidiError : kMidiOk;
    }
    std::atomic<bool> failed{false};
    std::unique_ptr<RtMidiOut> midi;
};

}  // namespace

RtMidiServices::RtMidiServices(MidiBackend backend) : RtMidiServices(MidiBackendChoice{backend}) {}

RtMidiServices::RtMidiServices(const MidiBackendChoice& choice)
    : ThreadedMidiServices(kFeedCapacity), jack_(choice.backend == MidiBackend::Jack) {
    // RtMidi only warns on stderr when it finds no JACK server, and then lists no ports.
    if (jack_ && !choice.jackServerAnswered && !JackServerAnswers()) {
        throw MidiError("No JACK server is running.");
    }
    try {
        probeIn_ = std::make_unique<RtMidiIn>(ApiFor(jack_), kClientName);
        probeOut_ = std::make_unique<RtMidiOut>(ApiFor(jack_), kClientName);
    } catch (const RtMidiError& error) {
        throw MidiError(error.getMessage());
    }
}

RtMidiServices::~RtMidiServices() {
    Shutdown();
}

uint32_t RtMidiServices::InGetNumDevs() {
    std::lock_guard lock(mutex_);
    inPorts_ = ListPorts(*probeIn_);
    inShown_ = DisplayNames(jack_, inPorts_);
    return static_cast<uint32_t>(inPorts_.size());
}

uint32_t RtMidiServices::OutGetNumDevs() {
    std::lock_guard lock(mutex_);
    outPorts_ = ListPorts(*probeOut_);
    outShown_ = DisplayNames(jack_, outPorts_);
    return static_cast<uint32_t>(outPorts_.size());
}

std::string RtMidiServices::ListedPort(bool input, uint32_t deviceId) {
    std::lock_guard lock(mutex_);
    const std::vector<std::string>& listed = input ? inPorts_ : outPorts_;
    if (deviceId >= listed.size()) return {};
    RtMidi& probe = input ? static_cast<RtMidi&>(*probeIn_) : static_cast<RtMidi&>(*probeOut_);
    return CurrentPortNumber(probe, listed[deviceId]) >= 0 ? listed[deviceId] : std::string();
}

MidiResult RtMidiServices::InGetDevCaps(uint32_t deviceId, std::string& name) {
    if (ListedPort(true, deviceId).empty()) return kMidiBadDeviceId;
    std::lock_guard lock(mutex_);
    if (deviceId >= inShown_.size()) return kMidiBadDeviceId;  // listed anew meanwhile
    name = inShown_[deviceId];
    return kMidiOk;
}

MidiResult RtMidiServices::OutGetDevCaps(uint32_t deviceId, std::string& name) {
    if (ListedPort(false, deviceId).empty()) return kMidiBadDeviceId;
    std::lock_guard lock(mutex_);
    if (deviceId >= outShown_.size()) return kMidiBadDeviceId;  // listed anew meanwhile
    name = outShown_[deviceId];
    return kMidiOk;
}

MidiResult RtMidiServices::OpenSystemInput(uint32_t deviceId, InputFeed& feed,
                                           std::unique_ptr<SystemInput>& port) {
    const std::string fullName = ListedPort(true, deviceId);
    if (fullName.empty()) return kMidiBadDeviceId;
    auto input = std::make_unique<Input>();
    try {
        input->midi = CreatePort<RtMidiIn>(jack_, input->failed);
        // Both write fields the input thread reads: set before the port opens.
        input->midi->ignoreTypes(false, false, false);
        input->midi->setCallback(&OnInput, &feed);
        const int number = CurrentPortNumber(*input->midi, fullName);
        if (number < 0) return kMidiBadDeviceId;
        input->midi->openPort(static_cast<unsigned>(number), "in");
    } catch (const RtMidiError&) {
        return kMidiNoDriver;
    }
    if (!input->midi->isPortOpen() || input->failed.load()) return kMidiAllocated;
    port = std::move(input);
    return kMidiOk;
}

MidiResult RtMidiServices::OpenSystemOutput(uint32_t deviceId,
                                            std::unique_ptr<SystemOutput>& port) {
    const std::string fullName = ListedPort(false, deviceId);
    if (fullName.empty()) return kMidiBadDeviceId;
    auto output = std::make_unique<Output>();
    try {
        output->midi = CreatePort<RtMidiOut>(jack_, output->failed);
        const int number = CurrentPortNumber(*output->midi, fullName);
        if (number < 0) return kMidiBadDeviceId;
        output->midi->openPort(static_cast<unsigned>(number), "out");
    } catch (const RtMidiError&) {
        return kMidiNoDriver;
    }
    // RtMidi's JACK output busy-waits while its ring is full, and the ring drains only while
    // the port is open: a port that did not open is never sent to.
    if (!output->midi->isPortOpen() || output->failed.load()) return kMidiAllocated;
    port = std::move(output);
    return kMidiOk;
}

}  // namespace tavrix::midi
