/*
 * Keeps tables of named input and output ports in memory and acts as the system beneath
 * ThreadedMidiServices. Callers open a port by its position in the table, while the handle they
 * get remembers the port's fixed id. Opening an input stores the caller's InputFeed in the port's
 * entry, and an injection looks the port up by id and pushes into that feed. Output runs the other
 * way: a send on the handle goes straight to the sink. One mutex guards the tables, the feeds'
 * attachment and the injected failures, and it is not recursive, so methods that lock it must not
 * call each other while holding it.
 */
#include "midi/VirtualMidiServices.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "midi/SystemPortName.h"

namespace tavrix::midi {

namespace {

// Enough for any burst a test or the built-in device injects at once.
constexpr std::size_t kFeedCapacity = std::size_t{1} << 20;

// One entry of the input table. The feed is borrowed, not owned, and its being set is what makes
// the port count as open.
struct VirtualInput {
    uint32_t id;
    std::string name;
    InputFeed* feed = nullptr;  // set while a handle has the port open
};

// One entry of the output table. It counts its handles because, unlike an input, an output can be
// opened several times at once.
struct VirtualOutput {
    uint32_t id;
    std::string name;
    VirtualMidiServices::Sink sink;
    int openCount = 0;
};

}  // namespace

// The port tables and injected failures, guarded by mutex; a Sink is called without it held
// (a sink may inject into an input port).
struct VirtualMidiServices::Ports {
    // Destroying the handle is what closes the port. It keeps the id, since both the position and
    // the address of an entry change when the table does. The destructor locks mutex, so it must
    // not run while that is held.
    struct OpenInput final : SystemInput {
        OpenInput(Ports& p, uint32_t i) : ports(p), id(i) {}
        ~OpenInput() override { ports.DetachFeed(id); }
        Ports& ports;
        uint32_t id;
    };

    // Has its own copy of the sink, so Send needs neither the table nor the mutex.
    struct OpenOutput final : SystemOutput {
        OpenOutput(Ports& p, uint32_t i, Sink s) : ports(p), id(i), sink(std::move(s)) {}
        ~OpenOutput() override { ports.ChangeOpenCount(id, -1); }
        MidiResult Send(std::span<const uint8_t> message) override {
            // Without a sink the message is accepted and goes nowhere.
            if (sink) sink(message);
            return kMidiOk;
        }
        Ports& ports;
        uint32_t id;
        Sink sink;
    };

    void DetachFeed(uint32_t id) {
        // Waits for an injection in progress: after this returns, no push reaches the feed through
        // this port, and its owner may let it go.
        std::lock_guard lock(mutex);
        if (VirtualInput* input = FindInput(id)) input->feed = nullptr;
    }

    void ChangeOpenCount(uint32_t id, int change) {
        std::lock_guard lock(mutex);
        for (VirtualOutput& output : outputs) {
            if (output.id == id) output.openCount += change;
        }
    }

    // The caller must hold mutex for as long as it uses the result, which points into the vector.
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
        // A port that is closed, removed or unknown drops the message here, without telling the
        // injecting thread.
        if (feed == nullptr) return;
        push(*feed);
    }

    // Gives kMidiOk when nothing is registered for the call, so setting a call to kMidiOk with
    // FailCall has the same effect as no entry.
    MidiResult Failure(MidiCall call) const {
        std::lock_guard lock(mutex);
        const auto it = failures.find(call);
        return it == failures.end() ? kMidiOk : it->second;
    }

    template <typename PortList>
    MidiResult PortName(MidiCall call, const PortList& list, uint32_t deviceId,
                        std::string& name) const {
        // Asked before the lock below, because Failure locks the same mutex. An injected failure
        // therefore wins over a bad device id.
        if (const MidiResult failure = Failure(call)) return failure;
        std::lock_guard lock(mutex);
        if (deviceId >= list.size()) return kMidiBadDeviceId;
        name = PortNameWithinLimit(list[deviceId].name);
        return kMidiOk;
    }

    mutable std::mutex mutex;
    std::vector<VirtualInput> inputs;
    std::vector<VirtualOutput> outputs;
    std::map<MidiCall, MidiResult> failures;
    // Shared by both tables and never reused, so an id stays unique after a port is removed.
    uint32_t nextId = 0;
};

VirtualMidiServices::VirtualMidiServices()
    : ThreadedMidiServices(kFeedCapacity), ports_(std::make_unique<Ports>()) {}

VirtualMidiServices::~VirtualMidiServices() {
    // Must come first: open handles refer to ports_, which is destroyed before the base class
    // destructor runs.
    Shutdown();
}

uint32_t VirtualMidiServices::AddInputPort(std::string name) {
    std::lock_guard lock(ports_->mutex);
    const uint32_t id = ports_->nextId++;
    ports_->inputs.push_back({id, std::move(name), nullptr});
    return id;
}

uint32_t VirtualMidiServices::AddOutputPort(std::string name, Sink sink) {
    std::lock_guard lock(ports_->mutex);
    const uint32_t id = ports_->nextId++;
    ports_->outputs.push_back({id, std::move(name), std::move(sink), 0});
    return id;
}

void VirtualMidiServices::RemoveInputPort(uint32_t id) {
    std::lock_guard lock(ports_->mutex);
    // The ports behind it move up: with ids 0, 1 and 2, removing 0 makes device 0 the port with id
    // 1. The entry takes its feed pointer along, so injections for this id end at once, and the
    // open handle later finds nothing to detach.
    std::erase_if(ports_->inputs, [id](const VirtualInput& p) { return p.id == id; });
}

void VirtualMidiServices::InjectShortMessage(uint32_t inputId, uint8_t status, uint8_t data1,
                                             uint8_t data2) {
    // Packs the status into the lowest byte, then data1 and data2: 0x90, 0x3C, 0x64 gives
    // 0x643C90.
    const uint32_t word = static_cast<uint32_t>(status) | static_cast<uint32_t>(data1) << 8 |
                          static_cast<uint32_t>(data2) << 16;
    ports_->Inject(inputId, [word](InputFeed& feed) { feed.PushShort(word); });
}

void VirtualMidiServices::InjectSysEx(uint32_t inputId, std::vector<uint8_t> bytes) {
    // Capturing by reference is enough, as the push runs before Inject returns.
    ports_->Inject(inputId, [&bytes](InputFeed& feed) { feed.PushSysEx(bytes); });
}

void VirtualMidiServices::InjectInvalidSysEx(uint32_t inputId) {
    ports_->Inject(inputId, [](InputFeed& feed) { feed.PushInvalidSysEx(); });
}

void VirtualMidiServices::FailCall(MidiCall call, MidiResult code) {
    std::lock_guard lock(ports_->mutex);
    ports_->failures[call] = code;
}

void VirtualMidiServices::ClearFailures() {
    std::lock_guard lock(ports_->mutex);
    ports_->failures.clear();
}

void VirtualMidiServices::WaitUntilIdle() {
    WaitForCallbacks();
}

bool VirtualMidiServices::IsInputOpen(uint32_t inputId) const {
    std::lock_guard lock(ports_->mutex);
    const VirtualInput* input = ports_->FindInput(inputId);
    // False for a removed port, even while its handle still exists.
    return input != nullptr && input->feed != nullptr;
}

bool VirtualMidiServices::IsOutputOpen(uint32_t outputId) const {
    std::lock_guard lock(ports_->mutex);
    return std::any_of(ports_->outputs.begin(), ports_->outputs.end(),
                       [outputId](const auto& p) { return p.id == outputId && p.openCount > 0; });
}

uint32_t VirtualMidiServices::InGetNumDevs() {
    std::lock_guard lock(ports_->mutex);
    return static_cast<uint32_t>(ports_->inputs.size());
}

uint32_t VirtualMidiServices::OutGetNumDevs() {
    std::lock_guard lock(ports_->mutex);
    return static_cast<uint32_t>(ports_->outputs.size());
}

MidiResult VirtualMidiServices::InGetDevCaps(uint32_t deviceId, std::string& name) {
    return ports_->PortName(MidiCall::InGetDevCaps, ports_->inputs, deviceId, name);
}

MidiResult VirtualMidiServices::OutGetDevCaps(uint32_t deviceId, std::string& name) {
    return ports_->PortName(MidiCall::OutGetDevCaps, ports_->outputs, deviceId, name);
}

MidiResult VirtualMidiServices::OpenSystemInput(uint32_t deviceId, InputFeed& feed,
                                                std::unique_ptr<SystemInput>& port) {
    std::lock_guard lock(ports_->mutex);
    if (deviceId >= ports_->inputs.size()) return kMidiBadDeviceId;
    VirtualInput& input = ports_->inputs[deviceId];
    // An entry has room for one feed, so a second open is refused until the first handle is
    // destroyed.
    if (input.feed != nullptr) return kMidiAllocated;
    input.feed = &feed;
    // Hands over the id, not deviceId, which may name another port once one before it is removed.
    port = std::make_unique<Ports::OpenInput>(*ports_, input.id);
    return kMidiOk;
}

MidiResult VirtualMidiServices::OpenSystemOutput(uint32_t deviceId,
                                                 std::unique_ptr<SystemOutput>& port) {
    std::lock_guard lock(ports_->mutex);
    if (deviceId >= ports_->outputs.size()) return kMidiBadDeviceId;
    VirtualOutput& output = ports_->outputs[deviceId];
    // Taken back by the destructor of the handle made below.
    ++output.openCount;
    port = std::make_unique<Ports::OpenOutput>(*ports_, output.id, output.sink);
    return kMidiOk;
}

// Lets the base class ask for the failures set by FailCall; kMidiOk means none is set.
MidiResult VirtualMidiServices::InjectedFailure(MidiCall call) const {
    return ports_->Failure(call);
}

}  // namespace tavrix::midi
