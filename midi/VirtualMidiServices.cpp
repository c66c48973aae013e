#include "midi/VirtualMidiServices.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "midi/ThreadedMidiServices.h"

namespace tavrix::midi {

namespace {

// Enough for any burst a test or the built-in device injects at once.
constexpr std::size_t kFeedCapacity = std::size_t{1} << 20;

struct VirtualInput {
    uint32_t id;
    std::string name;
    InputFeed* feed = nullptr;  // set while a handle has the port open
};

struct VirtualOutput {
    uint32_t id;
    std::string name;
    VirtualMidiServices::Sink sink;
    int openCount = 0;
};

}  // namespace

// The system behind VirtualMidiServices. Port tables are guarded by mutex; a Sink is called
// without it held (a sink may inject into an input port).
struct VirtualMidiServices::Impl final : ThreadedMidiServices {
    Impl() : ThreadedMidiServices(kFeedCapacity) {}
    ~Impl() override { Shutdown(); }

    struct Input final : SystemInput {
        Input(Impl& o, uint32_t i) : owner(o), id(i) {}
        ~Input() override { owner.DetachFeed(id); }
        Impl& owner;
        uint32_t id;
    };

    struct Output final : SystemOutput {
        Output(Impl& o, uint32_t i, Sink s) : owner(o), id(i), sink(std::move(s)) {}
        ~Output() override { owner.ChangeOpenCount(id, -1); }
        MidiResult Send(std::span<const uint8_t> message) override {
            if (sink) sink(message);
            return kMidiOk;
        }
        Impl& owner;
        uint32_t id;
        Sink sink;
    };

    MidiResult OpenSystemInput(uint32_t deviceId, InputFeed& feed,
                               std::unique_ptr<SystemInput>& port) override {
        std::lock_guard lock(mutex);
        if (deviceId >= inputs.size()) return kMidiBadDeviceId;
        VirtualInput& input = inputs[deviceId];
        if (input.feed != nullptr) return kMidiAllocated;
        input.feed = &feed;
        port = std::make_unique<Input>(*this, input.id);
        return kMidiOk;
    }

    MidiResult OpenSystemOutput(uint32_t deviceId, std::unique_ptr<SystemOutput>& port) override {
        std::lock_guard lock(mutex);
        if (deviceId >= outputs.size()) return kMidiBadDeviceId;
        VirtualOutput& output = outputs[deviceId];
        ++output.openCount;
        port = std::make_unique<Output>(*this, output.id, output.sink);
        return kMidiOk;
    }

    MidiResult InjectedFailure(MidiCall call) const override {
        std::lock_guard lock(mutex);
        const auto it = failures.find(call);
        return it == failures.end() ? kMidiOk : it->second;
    }

    void DetachFeed(uint32_t id) {
        std::lock_guard lock(mutex);
        if (VirtualInput* input = FindInput(id)) input->feed = nullptr;
    }

    void ChangeOpenCount(uint32_t id, int change) {
        std::lock_guard lock(mutex);
        for (VirtualOutput& output : outputs) {
            if (output.id == id) output.openCount += change;
        }
    }

    VirtualInput* FindInput(uint32_t id) {
        const auto it = std::find_if(inputs.begin(), inputs.end(),
                                     [id](const VirtualInput& p) { return p.id == id; });
        return it == inputs.end() ? nullptr : &*it;
    }

    // Pushes under mutex, so that injections from several threads reach the feed one at a
    // time (the feed has a single producer).
    template <typename PushFn>
    void Inject(uint32_t inputId, PushFn push) {
        std::lock_guard lock(mutex);
        InputFeed* feed = nullptr;
        if (VirtualInput* input = FindInput(inputId)) feed = input->feed;
        if (feed == nullptr) return;
        push(*feed);
    }

    using ThreadedMidiServices::WaitForCallbacks;

    uint32_t InGetNumDevs() override {
        std::lock_guard lock(mutex);
        return static_cast<uint32_t>(inputs.size());
    }

    uint32_t OutGetNumDevs() override {
        std::lock_guard lock(mutex);
        return static_cast<uint32_t>(outputs.size());
    }

    template <typename Ports>
    MidiResult PortName(MidiCall call, const Ports& ports, uint32_t deviceId, std::string& name) {
        if (const MidiResult failure = InjectedFailure(call)) return failure;
        std::lock_guard lock(mutex);
        if (deviceId >= ports.size()) return kMidiBadDeviceId;
        name = ports[deviceId].name.substr(0, kMaxPortNameLength);
        return kMidiOk;
    }

    MidiResult InGetDevCaps(uint32_t deviceId, std::string& name) override {
        return PortName(MidiCall::InGetDevCaps, inputs, deviceId, name);
    }

    MidiResult OutGetDevCaps(uint32_t deviceId, std::string& name) override {
        return PortName(MidiCall::OutGetDevCaps, outputs, deviceId, name);
    }

    mutable std::mutex mutex;
    std::vector<VirtualInput> inputs;
    std::vector<VirtualOutput> outputs;
    std::map<MidiCall, MidiResult> failures;
    uint32_t nextId = 0;
};

VirtualMidiServices::VirtualMidiServices() : impl_(std::make_unique<Impl>()) {}

VirtualMidiServices::~VirtualMidiServices() = default;

uint32_t VirtualMidiServices::AddInputPort(std::string name) {
    std::lock_guard lock(impl_->mutex);
    const uint32_t id = impl_->nextId++;
    impl_->inputs.push_back({id, std::move(name), nullptr});
    return id;
}

uint32_t VirtualMidiServices::AddOutputPort(std::string name, Sink sink) {
    std::lock_guard lock(impl_->mutex);
    const uint32_t id = impl_->nextId++;
    impl_->outputs.push_back({id, std::move(name), std::move(sink), 0});
    return id;
}

void VirtualMidiServices::RemoveInputPort(uint32_t id) {
    std::lock_guard lock(impl_->mutex);
    std::erase_if(impl_->inputs, [id](const VirtualInput& p) { return p.id == id; });
}

void VirtualMidiServices::InjectShortMessage(uint32_t inputId, uint8_t status, uint8_t data1,
                                             uint8_t data2) {
    const uint32_t word = static_cast<uint32_t>(status) | static_cast<uint32_t>(data1) << 8 |
                          static_cast<uint32_t>(data2) << 16;
    impl_->Inject(inputId, [word](InputFeed& feed) { feed.PushShort(word); });
}

void VirtualMidiServices::InjectSysEx(uint32_t inputId, std::vector<uint8_t> bytes) {
    impl_->Inject(inputId, [&bytes](InputFeed& feed) { feed.PushSysEx(bytes); });
}

void VirtualMidiServices::InjectInvalidSysEx(uint32_t inputId) {
    impl_->Inject(inputId, [](InputFeed& feed) { feed.PushInvalidSysEx(); });
}

void VirtualMidiServices::FailCall(MidiCall call, MidiResult code) {
    std::lock_guard lock(impl_->mutex);
    impl_->failures[call] = code;
}

void VirtualMidiServices::ClearFailures() {
    std::lock_guard lock(impl_->mutex);
    impl_->failures.clear();
}

void VirtualMidiServices::WaitUntilIdle() {
    impl_->WaitForCallbacks();
}

bool VirtualMidiServices::IsInputOpen(uint32_t inputId) const {
    std::lock_guard lock(impl_->mutex);
    const VirtualInput* input = impl_->FindInput(inputId);
    return input != nullptr && input->feed != nullptr;
}

bool VirtualMidiServices::IsOutputOpen(uint32_t outputId) const {
    std::lock_guard lock(impl_->mutex);
    return std::any_of(impl_->outputs.begin(), impl_->outputs.end(),
                       [outputId](const auto& p) { return p.id == outputId && p.openCount > 0; });
}

uint32_t VirtualMidiServices::InGetNumDevs() {
    return impl_->InGetNumDevs();
}
uint32_t VirtualMidiServices::OutGetNumDevs() {
    return impl_->OutGetNumDevs();
}
MidiResult VirtualMidiServices::InGetDevCaps(uint32_t deviceId, std::string& name) {
    return impl_->InGetDevCaps(deviceId, name);
}
MidiResult VirtualMidiServices::OutGetDevCaps(uint32_t deviceId, std::string& name) {
    return impl_->OutGetDevCaps(deviceId, name);
}
MidiResult VirtualMidiServices::InOpen(MidiInHandle& handle, uint32_t deviceId,
                                       MidiInCallback callback, uintptr_t instance) {
    return impl_->InOpen(handle, deviceId, std::move(callback), instance);
}
MidiResult VirtualMidiServices::InPrepareHeader(MidiInHandle handle, MidiBufferHeader& header) {
    return impl_->InPrepareHeader(handle, header);
}
MidiResult VirtualMidiServices::InAddBuffer(MidiInHandle handle, MidiBufferHeader& header) {
    return impl_->InAddBuffer(handle, header);
}
MidiResult VirtualMidiServices::InStart(MidiInHandle handle) {
    return impl_->InStart(handle);
}
MidiResult VirtualMidiServices::InStop(MidiInHandle handle) {
    return impl_->InStop(handle);
}
MidiResult VirtualMidiServices::InReset(MidiInHandle handle) {
    return impl_->InReset(handle);
}
MidiResult VirtualMidiServices::InUnprepareHeader(MidiInHandle handle, MidiBufferHeader& header) {
    return impl_->InUnprepareHeader(handle, header);
}
MidiResult VirtualMidiServices::InClose(MidiInHandle handle) {
    return impl_->InClose(handle);
}
MidiResult VirtualMidiServices::InGetErrorText(MidiResult code, std::string& text) {
    return impl_->InGetErrorText(code, text);
}
MidiResult VirtualMidiServices::OutOpen(MidiOutHandle& handle, uint32_t deviceId) {
    return impl_->OutOpen(handle, deviceId);
}
MidiResult VirtualMidiServices::OutShortMsg(MidiOutHandle handle, uint32_t message) {
    return impl_->OutShortMsg(handle, message);
}
MidiResult VirtualMidiServices::OutPrepareHeader(MidiOutHandle handle, MidiBufferHeader& header) {
    return impl_->OutPrepareHeader(handle, header);
}
MidiResult VirtualMidiServices::OutLongMsg(MidiOutHandle handle, MidiBufferHeader& header) {
    return impl_->OutLongMsg(handle, header);
}
MidiResult VirtualMidiServices::OutUnprepareHeader(MidiOutHandle handle, MidiBufferHeader& header) {
    return impl_->OutUnprepareHeader(handle, header);
}
MidiResult VirtualMidiServices::OutClose(MidiOutHandle handle) {
    return impl_->OutClose(handle);
}

}  // namespace tavrix::midi
