#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "midi/MidiServices.h"

namespace tavrix::midi {

// Base of the input-port and the output-port list: one entry per port the system reported when
// the list was built, entry i for device identifier i, with the port's name and its open handle
// (null while closed). The entries never change in number after construction.
//
// Threads: the lists are built, and ports opened and closed, on the window's thread; an output
// port may also be opened on the MIDI thread (on-demand open of a send). Handles and LastResult
// are atomic, so either thread may read them while the other opens or closes a port.
class TMidiDevices {
  public:
    virtual ~TMidiDevices();
    TMidiDevices(const TMidiDevices&) = delete;
    TMidiDevices& operator=(const TMidiDevices&) = delete;

    // Raise MidiError with the system's text when a MIDI call fails, or the index error when
    // Index is outside the list.
    virtual void OpenDevice(int32_t Index) = 0;
    virtual void CloseDevice(int32_t Index) = 0;

    int32_t Count() const;
    // The port's name, at most kMaxPortNameLength characters. Raises the index error outside
    // the list.
    const std::string& Name(int32_t Index) const;
    // False outside the list.
    bool IsOpen(int32_t Index) const;
    // Code of the last MIDI call that went through CheckResult; 0 is success.
    MidiResult LastResult() const;

  protected:
    // className ("TMidiInput" or "TMidiOutput") fills the index error's text; it must outlive
    // the object (a literal).
    TMidiDevices(MidiServices& services, std::string_view className);

    void AddDevice(std::string name);
    // The handle attached to entry Index, null while the port is closed; raises the index
    // error "<class>: 请检查USB设备是否正常连接! (<Index>)" outside the list.
    void* GetHandle(int32_t Index) const;
    void SetHandle(int32_t Index, void* handle);
    // Attaches handle only if entry Index holds none; false when another thread attached one
    // first.
    bool AttachHandleIfClosed(int32_t Index, void* handle);
    // Records Code in LastResult; raises MidiError with the system's text when Code is not 0
    // and the system has a text for it. A code without text raises nothing.
    void CheckResult(MidiResult Code);

    MidiServices& Services() const { return services_; }

  private:
    struct DeviceEntry {
        explicit DeviceEntry(std::string n) : Name(std::move(n)) {}
        std::string Name;
        std::atomic<void*> Handle{nullptr};
    };

    [[noreturn]] void RaiseIndexError(int32_t Index) const;

    MidiServices& services_;
    std::string_view className_;
    std::vector<std::unique_ptr<DeviceEntry>> DeviceList;
    std::atomic<MidiResult> lastResult_{kMidiOk};
};

}  // namespace tavrix::midi
