#include "midi/TMidiOutput.h"

#include <chrono>
#include <thread>
#include <vector>

#include "midi/SysExHexText.h"
#include "midi/SystemPortName.h"

namespace tavrix::midi {

TMidiOutput::TMidiOutput(MidiServices& services, const std::atomic<int32_t>& lastProbeResult)
    : TMidiDevices(services, "TMidiOutput"), lastProbeResult_(lastProbeResult) {
    const uint32_t count = services.OutGetNumDevs();
    for (uint32_t id = 0; id < count; ++id) {
        std::string name;
        CheckResult(services.OutGetDevCaps(id, name));
        AddDevice(PortNameWithinLimit(name));
    }
}

TMidiOutput::~TMidiOutput() {
    for (int32_t i = 0; i < Count(); ++i) {
        const MidiOutHandle handle = OutHandle(i);
        if (handle != nullptr) Services().OutClose(handle);
    }
}

MidiOutHandle TMidiOutput::OutHandle(int32_t Index) const {
    return static_cast<MidiOutHandle>(GetHandle(Index));
}

void TMidiOutput::OpenDevice(int32_t Index) {
    if (OutHandle(Index) != nullptr) return;
    MidiOutHandle handle = nullptr;
    CheckResult(Services().OutOpen(handle, static_cast<uint32_t>(Index)));
    // The window's thread and the MIDI thread (on-demand open) may open the same port at
    // once; the one that attaches its handle second closes its own again.
    if (!AttachHandleIfClosed(Index, handle)) Services().OutClose(handle);
}

void TMidiOutput::CloseDevice(int32_t Index) {
    CheckResult(Services().OutClose(OutHandle(Index)));
    SetHandle(Index, nullptr);
}

void TMidiOutput::SendShortMessage(int32_t Index, uint8_t Status, uint8_t Data1,
                                   uint8_t Data2) noexcept {
    try {
        if (lastProbeResult_.load() == static_cast<int32_t>(kMidiBadDeviceId)) return;
        if (OutHandle(Index) == nullptr) OpenDevice(Index);
        const uint32_t word = static_cast<uint32_t>(Status) | static_cast<uint32_t>(Data1) << 8 |
                              static_cast<uint32_t>(Data2) << 16;
        CheckResult(Services().OutShortMsg(OutHandle(Index), word));
    } catch (...) {
        // Sends report nothing; LastResult keeps a failed call's code.
    }
}

void TMidiOutput::SendSysExText(int32_t Index, std::string_view Text) noexcept {
    try {
        std::vector<uint8_t> stream;
        HexTextToStream(Text, stream);
        SendSysExStream(Index, stream);
    } catch (...) {
        // Out of memory while converting: nothing is sent.
    }
}

void TMidiOutput::SendSysExStream(int32_t Index, std::span<const uint8_t> Stream) noexcept {
    MidiBufferHeader header;
    header.lpData = const_cast<uint8_t*>(Stream.data());
    header.dwBufferLength = static_cast<uint32_t>(Stream.size());
    try {
        if (lastProbeResult_.load() == static_cast<int32_t>(kMidiBadDeviceId)) return;
        const MidiOutHandle handle = OutHandle(Index);
        CheckResult(Services().OutPrepareHeader(handle, header));
        CheckResult(Services().OutLongMsg(handle, header));
        // The bytes belong to the caller again only once the system has let go of the header.
        MidiResult result;
        while ((result = Services().OutUnprepareHeader(handle, header)) == kMidiStillPlaying) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        CheckResult(result);
    } catch (...) {
        // Sends report nothing; LastResult keeps a failed call's code.
    }
}

}  // namespace tavrix::midi
