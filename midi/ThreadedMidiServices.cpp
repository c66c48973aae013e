/*
 * Carries MIDI between callers that use handles and flagged buffer headers and the ports a
 * back-end opens. On input, the back-end pushes into a port's feed and raises a wake-up, and one
 * callback thread pops the feeds, fills the queued headers and calls the port's callback. Output
 * has no thread of its own: a send runs on the caller's thread under the port's mutex. Lookups
 * hand out shared pointers, so a port outlives its removal from the map while a call or delivery
 * still uses it. Callbacks run with no lock held, which lets them call back into these methods.
 */
#include "midi/ThreadedMidiServices.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <vector>

#include "midi/CompleteMidiMessages.h"
#include "midi/MidiErrorText.h"

namespace tavrix::midi {

// Shared by the handle map, by calls in progress and by the callback thread's snapshot, so closing
// a port during its own callback does not destroy it under that callback.
struct ThreadedMidiServices::InputPort {
    InputPort(std::size_t capacity, std::function<void()> wake, MidiInHandle h, MidiInCallback cb,
              uintptr_t inst)
        : handle(h), callback(std::move(cb)), instance(inst), feed(capacity, std::move(wake)) {}

    const MidiInHandle handle;
    const MidiInCallback callback;
    const uintptr_t instance;
    InputFeed feed;
    // Declared after the feed: destroyed first, so the back-end stops pushing before the feed
    // goes away.
    std::unique_ptr<SystemInput> system;

    std::mutex mutex;  // guards started, queued and the fields of the queued headers
    // While false, messages are still popped from the feed but dropped, so nothing received before
    // InStart is delivered after it.
    bool started = false;
    // Oldest first and not owned: the caller keeps each header and its bytes alive until it is
    // handed back. The front one may already hold the first part of a message.
    std::deque<MidiBufferHeader*> queued;
};

struct ThreadedMidiServices::OutputPort {
    std::mutex mutex;  // one send at a time; close waits for the send in progress
    // Null once OutClose or Shutdown has taken the port down; a send that found the port earlier
    // then gets kMidiInvalidHandle.
    std::unique_ptr<SystemOutput> system;
};

namespace {

constexpr uint8_t kSysExEnd = 0xF7;

// Handles are map keys cast to a pointer type, so this only turns the number back and reads no
// memory.
template <typename Handle>
uintptr_t Key(Handle handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

}  // namespace

// The thread starts running inside this constructor, so thread_ has to stay the last member:
// everything the thread uses is then already built.
ThreadedMidiServices::ThreadedMidiServices(std::size_t feedCapacity)
    : feedCapacity_(feedCapacity), thread_([this] { RunCallbackThread(); }) {}

ThreadedMidiServices::~ThreadedMidiServices() {
    Shutdown();
}

// The order matters: emptying the maps makes every handle invalid, destroying the system inputs
// ends the pushes, and only then is the thread told to stop and joined. The ports themselves live
// in the local maps until after the join, so the thread can finish a delivery it has begun.
// Buffers still queued are not handed back. A second call finds the thread joined and does
// nothing.
void ThreadedMidiServices::Shutdown() {
    if (!thread_.joinable()) return;
    std::map<uintptr_t, std::shared_ptr<InputPort>> inputs;
    std::map<uintptr_t, std::shared_ptr<OutputPort>> outputs;
    {
        std::lock_guard lock(portsMutex_);
        inputs.swap(inputs_);
        outputs.swap(outputs_);
    }
    for (auto& [key, port] : inputs) port->system.reset();
    for (auto& [key, port] : outputs) {
        std::lock_guard lock(port->mutex);
        port->system.reset();
    }
    stopping_.store(true);
    Wake();
    thread_.join();
}

// Adds the counts of the open ports to the sum InClose saved from the closed ones.
uint64_t ThreadedMidiServices::InputOverflows() const {
    uint64_t total = closedOverflows_.load();
    std::lock_guard lock(portsMutex_);
    for (const auto& [key, port] : inputs_) total += port->feed.Overflows();
    return total;
}

std::shared_ptr<ThreadedMidiServices::InputPort> ThreadedMidiServices::FindInput(
    MidiInHandle handle) const {
    std::lock_guard lock(portsMutex_);
    const auto it = inputs_.find(Key(handle));
    return it == inputs_.end() ? nullptr : it->second;
}

std::shared_ptr<ThreadedMidiServices::OutputPort> ThreadedMidiServices::FindOutput(
    MidiOutHandle handle) const {
    std::lock_guard lock(portsMutex_);
    const auto it = outputs_.find(Key(handle));
    return it == outputs_.end() ? nullptr : it->second;
}

MidiResult ThreadedMidiServices::InOpen(MidiInHandle& handle, uint32_t deviceId,
                                        MidiInCallback callback, uintptr_t instance) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InOpen)) return failure;
    uintptr_t key;
    {
        std::lock_guard lock(portsMutex_);
        // Inputs and outputs draw from one counter that starts at 1, so no handle is null and an
        // input's number never finds an output: an input opened first gets 1, an output opened
        // next gets 2. A failed open here uses up its number.
        key = nextHandle_++;
    }
    auto port = std::make_shared<InputPort>(
        feedCapacity_, [this]() noexcept { Wake(); }, reinterpret_cast<MidiInHandle>(key),
        std::move(callback), instance);
    // The feed must exist before this call, because the back-end may push from here on. On failure
    // the port is dropped without entering the map, and handle keeps its old value.
    if (const MidiResult result = OpenSystemInput(deviceId, port->feed, port->system)) {
        return result;
    }
    {
        std::lock_guard lock(portsMutex_);
        inputs_.emplace(key, port);
    }
    handle = port->handle;
    return kMidiOk;
}

MidiResult ThreadedMidiServices::InPrepareHeader(MidiInHandle handle, MidiBufferHeader& header) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InPrepareHeader)) return failure;
    const auto port = FindInput(handle);
    if (!port) return kMidiInvalidHandle;
    // DeliverSysEx relies on this check: it copies into lpData without testing it, and a buffer of
    // length 0 would count as full and go back empty.
    if (header.lpData == nullptr || header.dwBufferLength == 0) return kMidiInvalidParam;
    std::lock_guard lock(port->mutex);
    header.dwFlags |= kHeaderPrepared;
    return kMidiOk;
}

MidiResult ThreadedMidiServices::InAddBuffer(MidiInHandle handle, MidiBufferHeader& header) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InAddBuffer)) return failure;
    const auto port = FindInput(handle);
    if (!port) return kMidiInvalidHandle;
    std::lock_guard lock(port->mutex);
    if ((header.dwFlags & kHeaderPrepared) == 0) return kMidiUnprepared;
    if ((header.dwFlags & kHeaderInQueue) != 0) return kMidiStillPlaying;
    // dwBytesRecorded is left alone, and DeliverSysEx appends after it, so a reused header must
    // come with it set to 0 to have its whole buffer filled.
    header.dwFlags = (header.dwFlags & ~kHeaderDone) | kHeaderInQueue;
    port->queued.push_back(&header);
    return kMidiOk;
}

MidiResult ThreadedMidiServices::InStart(MidiInHandle handle) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InStart)) return failure;
    const auto port = FindInput(handle);
    if (!port) return kMidiInvalidHandle;
    std::lock_guard lock(port->mutex);
    port->started = true;
    return kMidiOk;
}

// Buffers stay queued, with any bytes already in them; InReset is the call that gives them back.
MidiResult ThreadedMidiServices::InStop(MidiInHandle handle) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InStop)) return failure;
    const auto port = FindInput(handle);
    if (!port) return kMidiInvalidHandle;
    {
        std::lock_guard lock(port->mutex);
        port->started = false;
    }
    // The empty task is a barrier: once it has run, a callback that had passed the started check
    // before the flag fell has returned. The port's mutex must be free by now, since the callback
    // thread may need it to get that far.
    RunOnCallbackThread([] {});
    return kMidiOk;
}

MidiResult ThreadedMidiServices::InReset(MidiInHandle handle) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InReset)) return failure;
    const auto port = FindInput(handle);
    if (!port) return kMidiInvalidHandle;
    {
        std::lock_guard lock(port->mutex);
        port->started = false;
    }
    // Handing back on the callback thread keeps these callbacks from overlapping a delivery.
    // Capturing port by reference works because the call waits for the task.
    RunOnCallbackThread([this, &port] { HandBackQueuedBuffers(*port); });
    return kMidiOk;
}

MidiResult ThreadedMidiServices::InUnprepareHeader(MidiInHandle handle, MidiBufferHeader& header) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InUnprepareHeader)) return failure;
    const auto port = FindInput(handle);
    if (!port) return kMidiInvalidHandle;
    std::lock_guard lock(port->mutex);
    if ((header.dwFlags & kHeaderInQueue) != 0) return kMidiStillPlaying;
    header.dwFlags &= ~kHeaderPrepared;
    return kMidiOk;
}

MidiResult ThreadedMidiServices::InClose(MidiInHandle handle) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InClose)) return failure;
    const auto port = FindInput(handle);
    if (!port) return kMidiInvalidHandle;
    {
        std::lock_guard lock(port->mutex);
        // A queued header still belongs to the port, so the caller has to run InReset first. The
        // refusal comes before anything is changed, and the port stays usable.
        if (!port->queued.empty()) return kMidiStillPlaying;
        port->started = false;
    }
    {
        std::lock_guard lock(portsMutex_);
        inputs_.erase(Key(handle));
    }
    // Destroying the system port ends the pushes, and the barrier after it waits for a delivery
    // still under way. Only then is the overflow count final and ready to be added to the total.
    port->system.reset();
    RunOnCallbackThread([] {});
    closedOverflows_.fetch_add(port->feed.Overflows());
    return kMidiOk;
}

MidiResult ThreadedMidiServices::InGetErrorText(MidiResult code, std::string& text) {
    if (const MidiResult failure = InjectedFailure(MidiCall::InGetErrorText)) return failure;
    const auto found = MidiErrorText(code);
    if (!found) return kMidiBadErrorNumber;
    text.assign(*found);
    return kMidiOk;
}

MidiResult ThreadedMidiServices::OutOpen(MidiOutHandle& handle, uint32_t deviceId) {
    if (const MidiResult failure = InjectedFailure(MidiCall::OutOpen)) return failure;
    auto port = std::make_shared<OutputPort>();
    if (const MidiResult result = OpenSystemOutput(deviceId, port->system)) return result;
    std::lock_guard lock(portsMutex_);
    const uintptr_t key = nextHandle_++;
    outputs_.emplace(key, std::move(port));
    handle = reinterpret_cast<MidiOutHandle>(key);
    return kMidiOk;
}

MidiResult ThreadedMidiServices::SendOnPort(OutputPort& port, std::span<const uint8_t> message) {
    std::lock_guard lock(port.mutex);
    // The caller looked the port up without holding this mutex, so it may have been closed in
    // between.
    if (!port.system) return kMidiInvalidHandle;
    return port.system->Send(message);
}

MidiResult ThreadedMidiServices::OutShortMsg(MidiOutHandle handle, uint32_t message) {
    if (const MidiResult failure = InjectedFailure(MidiCall::OutShortMsg)) return failure;
    const auto port = FindOutput(handle);
    if (!port) return kMidiInvalidHandle;
    // The status byte is the lowest: 0x403C90 becomes 0x90, 0x3C, 0x40. The length that goes with
    // the status decides how many of the three are sent.
    const uint8_t bytes[3] = {static_cast<uint8_t>(message), static_cast<uint8_t>(message >> 8),
                              static_cast<uint8_t>(message >> 16)};
    const int length = ShortMessageLength(bytes[0]);
    if (length == 0) return kMidiInvalidParam;
    return SendOnPort(*port, std::span<const uint8_t>(bytes, static_cast<std::size_t>(length)));
}

MidiResult ThreadedMidiServices::OutPrepareHeader(MidiOutHandle handle, MidiBufferHeader& header) {
    if (const MidiResult failure = InjectedFailure(MidiCall::OutPrepareHeader)) return failure;
    if (!FindOutput(handle)) return kMidiInvalidHandle;
    header.dwFlags |= kHeaderPrepared;
    return kMidiOk;
}

MidiResult ThreadedMidiServices::OutLongMsg(MidiOutHandle handle, MidiBufferHeader& header) {
    if (const MidiResult failure = InjectedFailure(MidiCall::OutLongMsg)) return failure;
    const auto port = FindOutput(handle);
    if (!port) return kMidiInvalidHandle;
    if ((header.dwFlags & kHeaderPrepared) == 0) return kMidiUnprepared;
    MidiResult result = kMidiOk;
    // The bytes go out as the complete MIDI messages they hold, F0 through F7; the zero bytes
    // after the F7 of the editor's texts are dropped here, as ALSA's encoder drops them,
    // because peers that join SysEx events until one ends in F7 would otherwise hold the
    // message back.
    ForEachCompleteMessage(std::span<const uint8_t>(header.lpData, header.dwBufferLength),
                           [&](std::span<const uint8_t> message) {
                               // A failed message does not stop the ones after it; the first
                               // failure is what the caller gets. The port's mutex is taken per
                               // message, so another thread's send can fall between two of them.
                               const MidiResult sent = SendOnPort(*port, message);
                               if (result == kMidiOk) result = sent;
                           });
    header.dwFlags |= kHeaderDone;
    return result;
}

MidiResult ThreadedMidiServices::OutUnprepareHeader(MidiOutHandle handle,
                                                    MidiBufferHeader& header) {
    if (const MidiResult failure = InjectedFailure(MidiCall::OutUnprepareHeader)) return failure;
    if (!FindOutput(handle)) return kMidiInvalidHandle;
    // No in-queue check is needed as on the input side, because OutLongMsg is finished with the
    // header when it returns.
    header.dwFlags &= ~kHeaderPrepared;
    return kMidiOk;
}

MidiResult ThreadedMidiServices::OutClose(MidiOutHandle handle) {
    if (const MidiResult failure = InjectedFailure(MidiCall::OutClose)) return failure;
    std::shared_ptr<OutputPort> port;
    {
        std::lock_guard lock(portsMutex_);
        const auto it = outputs_.find(Key(handle));
        if (it == outputs_.end()) return kMidiInvalidHandle;
        // The port leaves the map first, so no new send can find it, and portsMutex_ is released
        // before the wait for a send in progress, so other ports are not held up.
        port = std::move(it->second);
        outputs_.erase(it);
    }
    std::lock_guard lock(port->mutex);
    port->system.reset();
    return kMidiOk;
}

void ThreadedMidiServices::Wake() noexcept {
    wakeups_.Raise();
}

void ThreadedMidiServices::RunCallbackThread() {
    while (!stopping_.load()) {
        DeliverPending();
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(tasksMutex_);
            // Taken out in one swap so that tasks run without tasksMutex_ and may post further
            // ones. After a round with tasks the loop checks the feeds again before it waits.
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) task();
        // A wake-up raised while delivering is still counted: the wait then returns at once.
        if (tasks.empty()) wakeups_.Wait();
    }
}

void ThreadedMidiServices::DeliverPending() {
    // A snapshot, because callbacks may open, close or look up ports, which takes portsMutex_.
    // Each port is drained completely before the next, in the order the handles were given.
    std::vector<std::shared_ptr<InputPort>> ports;
    {
        std::lock_guard lock(portsMutex_);
        ports.reserve(inputs_.size());
        for (const auto& [key, port] : inputs_) ports.push_back(port);
    }
    std::vector<uint8_t> bytes;
    InputFeed::Kind kind;
    for (const auto& port : ports) {
        while (port->feed.Pop(kind, bytes)) {
            Deliver(*port, kind, bytes);
        }
    }
}

void ThreadedMidiServices::Deliver(InputPort& port, InputFeed::Kind kind,
                                   std::span<const uint8_t> bytes) {
    switch (kind) {
        case InputFeed::Kind::Short: {
            {
                std::lock_guard lock(port.mutex);
                if (!port.started) return;
            }
            uintptr_t word = 0;
            // Packs the first byte lowest, the layout OutShortMsg unpacks: 0x90, 0x3C, 0x40 give
            // 0x403C90.
            for (std::size_t i = 0; i < bytes.size(); ++i) word |= uintptr_t{bytes[i]} << (8 * i);
            port.callback(port.handle, kMimData, port.instance, word, 0);
            break;
        }
        case InputFeed::Kind::SysEx:
            DeliverSysEx(port, bytes);
            break;
        case InputFeed::Kind::InvalidSysEx:
            DeliverInvalidSysEx(port);
            break;
    }
}

// With 4-byte buffers, F0 01 02 03 04 F7 fills the first with F0 01 02 03 and returns it as full,
// then returns the second with 04 F7 because the message has ended. If no second buffer is queued,
// 04 F7 is lost.
void ThreadedMidiServices::DeliverSysEx(InputPort& port, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        MidiBufferHeader* header;
        {
            std::lock_guard lock(port.mutex);
            // Checked anew for every buffer, since the callback below runs unlocked and may stop
            // the port or queue the header again.
            if (!port.started || port.queued.empty()) return;
            header = port.queued.front();
            const std::size_t room = header->dwBufferLength - header->dwBytesRecorded;
            const std::size_t n = std::min(room, bytes.size() - done);
            std::memcpy(header->lpData + header->dwBytesRecorded, bytes.data() + done, n);
            header->dwBytesRecorded += static_cast<uint32_t>(n);
            done += n;
            // A buffer goes back when it is full and when the message has ended; bytes of a
            // message that goes on stay in it for the next piece.
            const bool full = header->dwBytesRecorded == header->dwBufferLength;
            // A buffer that is not full has taken all the remaining bytes, so done - 1 is the last
            // byte of the piece.
            if (!full && bytes[done - 1] != kSysExEnd) return;
            port.queued.pop_front();
            header->dwFlags = (header->dwFlags & ~kHeaderInQueue) | kHeaderDone;
        }
        port.callback(port.handle, kMimLongData, port.instance, reinterpret_cast<uintptr_t>(header),
                      0);
    }
}

// Uses up the front buffer to report the error, together with any bytes of the broken message
// already in it; dwBytesRecorded tells how many. With no buffer queued, the error goes unreported.
void ThreadedMidiServices::DeliverInvalidSysEx(InputPort& port) {
    MidiBufferHeader* header;
    {
        std::lock_guard lock(port.mutex);
        if (!port.started || port.queued.empty()) return;
        header = port.queued.front();
        port.queued.pop_front();
        header->dwFlags = (header->dwFlags & ~kHeaderInQueue) | kHeaderDone;
    }
    port.callback(port.handle, kMimLongError, port.instance, reinterpret_cast<uintptr_t>(header),
                  0);
}

void ThreadedMidiServices::HandBackQueuedBuffers(InputPort& port) {
    std::deque<MidiBufferHeader*> queued;
    {
        std::lock_guard lock(port.mutex);
        // The swap fixes the set to return: a header that a callback queues again lands in the
        // port's new queue and is not returned a second time here. Untouched buffers come back
        // too, with their dwBytesRecorded unchanged.
        queued.swap(port.queued);
        for (MidiBufferHeader* header : queued) {
            header->dwFlags = (header->dwFlags & ~kHeaderInQueue) | kHeaderDone;
        }
    }
    for (MidiBufferHeader* header : queued) {
        port.callback(port.handle, kMimLongData, port.instance, reinterpret_cast<uintptr_t>(header),
                      0);
    }
}

void ThreadedMidiServices::RunOnCallbackThread(const std::function<void()>& task) {
    // Waiting would never end on the callback thread itself, nor once the thread has stopped
    // taking tasks, so the task then runs on the caller.
    if (OnCallbackThread() || !thread_.joinable() || stopping_.load()) {
        task();
        return;
    }
    std::promise<void> finished;
    {
        std::lock_guard lock(tasksMutex_);
        // The lambda refers to task and finished on this stack frame, which stays alive because of
        // the wait below. Callers must not hold a mutex that a delivery or the task needs, or both
        // threads block.
        tasks_.emplace_back([&] {
            task();
            finished.set_value();
        });
    }
    Wake();
    finished.get_future().wait();
}

// Each callback returns before the next message is popped, so the end of the task is also the end
// of the callbacks it made.
void ThreadedMidiServices::WaitForCallbacks() {
    // The thread may have passed a port's feed before the message arrived and only then take
    // this task: the task itself delivers what is still waiting.
    RunOnCallbackThread([this] { DeliverPending(); });
}

}  // namespace tavrix::midi
