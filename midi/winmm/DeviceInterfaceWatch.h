// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <windows.h>

#include <cfgmgr32.h>

#include <array>
#include <functional>
#include <vector>

namespace tavrix::midi {

// Tells when a device interface of the audio or MIDI classes arrives or goes: a USB MIDI
// device plugged in or pulled out. WinMM itself tells no changes of its ports. The system
// calls changed on a thread of its own pool, once for each interface (a device brings several
// at once: the caller settles them).
class DeviceInterfaceWatch {
  public:
    // The configuration manager's notification calls (Windows 8 and later). A test gives
    // fakes that raise arrivals and removals.
    struct Calls {
        using Register = CONFIGRET(WINAPI*)(PCM_NOTIFY_FILTER filter, PVOID context,
                                            PCM_NOTIFY_CALLBACK callback,
                                            PHCMNOTIFICATION notification);
        using Unregister = CONFIGRET(WINAPI*)(HCMNOTIFICATION notification);
        Register registerNotification = nullptr;
        Unregister unregisterNotification = nullptr;
    };

    // The system's calls from cfgmgr32.dll, looked up when the program runs: a system without
    // them (Wine) then still starts the program. Both null when there are none.
    static Calls SystemCalls();

    // The interface classes watched: the kernel-streaming audio category, under which a USB
    // audio-class device's MIDI ports appear, and the MIDI input and output classes.
    static const std::array<GUID, 3>& WatchedClasses();

    // Registers for every watched class; when one registration fails, none is kept and
    // Watching() is false.
    DeviceInterfaceWatch(Calls calls, std::function<void()> changed);
    // Unregisters; the system's call waits for a notification that runs.
    ~DeviceInterfaceWatch();
    DeviceInterfaceWatch(const DeviceInterfaceWatch&) = delete;
    DeviceInterfaceWatch& operator=(const DeviceInterfaceWatch&) = delete;

    bool Watching() const { return !registrations_.empty(); }

  private:
    static DWORD CALLBACK Notified(HCMNOTIFICATION notification, PVOID context,
                                   CM_NOTIFY_ACTION action, PCM_NOTIFY_EVENT_DATA data, DWORD size);
    void UnregisterAll();

    Calls calls_;
    std::function<void()> changed_;
    std::vector<HCMNOTIFICATION> registrations_;
};

}  // namespace tavrix::midi
