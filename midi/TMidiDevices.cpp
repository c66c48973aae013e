#include "midi/TMidiDevices.h"

#include <cstdio>

#include "midi/MidiError.h"

namespace tavrix::midi {

TMidiDevices::TMidiDevices(MidiServices& services, std::string_view className)
    : services_(services), className_(className) {}

TMidiDevices::~TMidiDevices() = default;

int32_t TMidiDevices::Count() const {
    return static_cast<int32_t>(DeviceList.size());
}

const std::string& TMidiDevices::Name(int32_t Index) const {
    if (Index < 0 || Index >= Count()) RaiseIndexError(Index);
    return DeviceList[static_cast<std::size_t>(Index)]->Name;
}

bool TMidiDevices::IsOpen(int32_t Index) const {
    if (Index < 0 || Index >= Count()) return false;
    return DeviceList[static_cast<std::size_t>(Index)]->Handle.load() != nullptr;
}

MidiResult TMidiDevices::LastResult() const {
    return lastResult_.load();
}

void TMidiDevices::AddDevice(std::string name) {
    DeviceList.push_back(std::make_unique<DeviceEntry>(std::move(name)));
}

void* TMidiDevices::GetHandle(int32_t Index) const {
    if (Index < 0 || Index >= Count()) RaiseIndexError(Index);
    return DeviceList[static_cast<std::size_t>(Index)]->Handle.load();
}

void TMidiDevices::SetHandle(int32_t Index, void* handle) {
    DeviceList.at(static_cast<std::size_t>(Index))->Handle.store(handle);
}

bool TMidiDevices::AttachHandleIfClosed(int32_t Index, void* handle) {
    void* expected = nullptr;
    return DeviceList.at(static_cast<std::size_t>(Index))
        ->Handle.compare_exchange_strong(expected, handle);
}

void TMidiDevices::CheckResult(MidiResult Code) {
    lastResult_.store(Code);
    if (Code == kMidiOk) return;
    std::string text;
    if (services_.InGetErrorText(Code, text) == kMidiOk) throw MidiError(text);
}

void TMidiDevices::RaiseIndexError(int32_t Index) const {
    char text[128];
    std::snprintf(text, sizeof text, "%.*s: 请检查USB设备是否正常连接! (%d)",
                  static_cast<int>(className_.size()), className_.data(), Index);
    throw MidiError(text);
}

}  // namespace tavrix::midi
