#include "midi/TMidiInput.h"

#include "midi/MidiError.h"
#include "midi/SystemPortName.h"

namespace tavrix::midi {

TMidiInput::TMidiInput(MidiServices& services) : TMidiDevices(services, "TMidiInput") {
    const uint32_t count = services.InGetNumDevs();
    for (uint32_t id = 0; id < count; ++id) {
        std::string name;
        CheckResult(services.InGetDevCaps(id, name));
        AddDevice(PortNameWithinLimit(name));
        SysExBuffers.push_back(std::make_unique<TSysExData>());
    }
}

TMidiInput::~TMidiInput() {
    for (int32_t i = 0; i < Count(); ++i) {
        try {
            // Closes through this class's own CloseDevice: the list is being destroyed, no
            // derived class is left to override it.
            TMidiInput::CloseDevice(i);
        } catch (const MidiError&) {
            // The list goes away either way; a port the system refuses to close stays its
            // problem.
        }
    }
}

MidiInHandle TMidiInput::InHandle(int32_t Index) const {
    return static_cast<MidiInHandle>(GetHandle(Index));
}

void TMidiInput::OpenDevice(int32_t Index) {
    if (InHandle(Index) != nullptr) return;
    MidiInHandle handle = nullptr;
    CheckResult(Services().InOpen(
        handle, static_cast<uint32_t>(Index),
        [this](MidiInHandle, uint32_t message, uintptr_t instance, uintptr_t param1, uintptr_t) {
            MidiInCallback(message, instance, param1);
        },
        static_cast<uintptr_t>(Index)));
    SetHandle(Index, handle);
    TSysExData& data = *SysExBuffers[static_cast<std::size_t>(Index)];
    data.Closing.store(false);
    data.Stream.clear();
    data.Header.dwFlags = 0;
    data.Header.dwBytesRecorded = 0;
    CheckResult(Services().InPrepareHeader(handle, data.Header));
    CheckResult(Services().InAddBuffer(handle, data.Header));
    CheckResult(Services().InStart(handle));
}

void TMidiInput::CloseDevice(int32_t Index) {
    const MidiInHandle handle = InHandle(Index);
    if (handle == nullptr) return;
    TSysExData& data = *SysExBuffers[static_cast<std::size_t>(Index)];
    // While Closing is set the buffer that the reset hands back is not queued again, so that it
    // can be unprepared. Cleared on every way out: a port that stays open keeps receiving.
    struct ClosingFlag {
        std::atomic<bool>& flag;
        ~ClosingFlag() { flag.store(false); }
    } closing{data.Closing};
    data.Closing.store(true);
    CheckResult(Services().InStop(handle));
    CheckResult(Services().InReset(handle));
    CheckResult(Services().InUnprepareHeader(handle, data.Header));
    CheckResult(Services().InClose(handle));
    SetHandle(Index, nullptr);
}

void TMidiInput::MidiInCallback(uint32_t message, uintptr_t instance, uintptr_t param1) noexcept {
    const auto port = static_cast<int32_t>(instance);
    try {
        switch (message) {
            case kMimData:
                if (OnMidiData) {
                    OnMidiData(port, static_cast<uint8_t>(param1 & 0xFF),
                               static_cast<uint8_t>((param1 >> 8) & 0xFF),
                               static_cast<uint8_t>((param1 >> 16) & 0xFF));
                }
                break;
            case kMimLongData:
                DoSysExData(port);
                break;
            case kMimLongError:
                DropInvalidSysEx(port);
                break;
            default:
                break;
        }
    } catch (...) {
        // Nothing may leave the system's callback; a failed re-queue shows in LastResult.
    }
}

void TMidiInput::DoSysExData(int32_t Index) {
    TSysExData& data = *SysExBuffers.at(static_cast<std::size_t>(Index));
    if (data.Header.dwBytesRecorded == 0) return;
    data.Stream.insert(data.Stream.end(), data.Buffer.begin(),
                       data.Buffer.begin() + data.Header.dwBytesRecorded);
    if ((data.Header.dwFlags & kHeaderDone) != 0) {
        DeliverSysEx(Index, data.Stream);
        data.Stream.clear();
    }
    data.Header.dwBytesRecorded = 0;
    QueueBuffer(Index, data);
}

void TMidiInput::DropInvalidSysEx(int32_t Index) {
    // The system hands the buffer back with the bytes of a broken message. They are dropped,
    // and the buffer is queued again so that the port goes on receiving SysEx.
    TSysExData& data = *SysExBuffers.at(static_cast<std::size_t>(Index));
    data.Stream.clear();
    data.Header.dwBytesRecorded = 0;
    QueueBuffer(Index, data);
}

void TMidiInput::DeliverSysEx(int32_t Index, std::span<const uint8_t> stream) noexcept {
    if (!OnSysExData) return;
    try {
        OnSysExData(Index, stream);
    } catch (...) {
        // A failing handler must not stop the port: the stream is emptied and the buffer
        // queued again all the same.
    }
}

void TMidiInput::QueueBuffer(int32_t Index, TSysExData& data) {
    if (data.Closing.load()) return;
    const MidiInHandle handle = InHandle(Index);
    CheckResult(Services().InPrepareHeader(handle, data.Header));
    CheckResult(Services().InAddBuffer(handle, data.Header));
}

}  // namespace tavrix::midi
