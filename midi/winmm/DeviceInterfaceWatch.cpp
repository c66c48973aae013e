// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/winmm/DeviceInterfaceWatch.h"

namespace tavrix::midi {
namespace {

// KSCATEGORY_AUDIO, and the MIDI input and output device interface classes.
constexpr GUID kAudioCategory = {
    0x6994AD04, 0x93EF, 0x11D0, {0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};
constexpr GUID kMidiInputClass = {
    0x504BE32C, 0xCCF6, 0x4D2C, {0xB7, 0x3F, 0x6F, 0x8B, 0x37, 0x47, 0xE2, 0x2B}};
constexpr GUID kMidiOutputClass = {
    0x6DC23320, 0xAB33, 0x4CE4, {0x80, 0xD4, 0xBB, 0xB3, 0xEB, 0xBF, 0x28, 0x14}};

// Null when the module does not export the name. Function must match the real signature and
// calling convention, since the casts check neither.
template <typename Function>
Function SystemFunction(HMODULE module, const char* name) {
    // GetProcAddress gives every function as one type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

DeviceInterfaceWatch::Calls DeviceInterfaceWatch::SystemCalls() {
    // Loaded once and kept for the program's life: a registration outlives any one caller.
    static const Calls calls = [] {
        Calls found;
        // The search flag limits the lookup to the system directory, so a DLL of the same name
        // beside the program is not loaded.
        const HMODULE module =
            ::LoadLibraryExW(L"cfgmgr32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) return found;
        found.registerNotification =
            SystemFunction<Calls::Register>(module, "CM_Register_Notification");
        found.unregisterNotification =
            SystemFunction<Calls::Unregister>(module, "CM_Unregister_Notification");
        // Both or neither: a registration that could not be undone would go on calling a watch
        // already destroyed.
        if (found.registerNotification == nullptr || found.unregisterNotification == nullptr) {
            return Calls{};
        }
        return found;
    }();
    return calls;
}

const std::array<GUID, 3>& DeviceInterfaceWatch::WatchedClasses() {
    static const std::array<GUID, 3> classes = {kAudioCategory, kMidiInputClass, kMidiOutputClass};
    return classes;
}

DeviceInterfaceWatch::DeviceInterfaceWatch(Calls calls, std::function<void()> changed)
    : calls_(calls), changed_(std::move(changed)) {
    if (calls_.registerNotification == nullptr || calls_.unregisterNotification == nullptr) {
        return;
    }
    // One registration for each class, as a filter holds a single ClassGuid.
    for (const GUID& watched : WatchedClasses()) {
        CM_NOTIFY_FILTER filter{};
        filter.cbSize = sizeof filter;
        filter.FilterType = CM_NOTIFY_FILTER_TYPE_DEVICEINTERFACE;
        filter.u.DeviceInterface.ClassGuid = watched;
        HCMNOTIFICATION registration = nullptr;
        // The system may call Notified from here on, before the constructor ends. It reads only
        // changed_, which the initializer list has already set.
        if (calls_.registerNotification(&filter, this, &DeviceInterfaceWatch::Notified,
                                        &registration) != CR_SUCCESS) {
            // If the third class fails, the two registrations already made are undone, so a watch
            // covers all the classes or none.
            UnregisterAll();
            return;
        }
        registrations_.push_back(registration);
    }
}

DeviceInterfaceWatch::~DeviceInterfaceWatch() {
    UnregisterAll();
}

// Must not run inside changed_: the system's call waits for the running notification, which would
// then wait for itself. The destructor calls this while changed_ still exists, so a late
// notification finds it whole.
void DeviceInterfaceWatch::UnregisterAll() {
    for (const HCMNOTIFICATION registration : registrations_) {
        calls_.unregisterNotification(registration);
    }
    // Makes Watching() false and a second call harmless: after a failed registration the
    // destructor comes here again.
    registrations_.clear();
}

DWORD CALLBACK DeviceInterfaceWatch::Notified(HCMNOTIFICATION, PVOID context,
                                              CM_NOTIFY_ACTION action, PCM_NOTIFY_EVENT_DATA,
                                              DWORD) {
    if (action == CM_NOTIFY_ACTION_DEVICEINTERFACEARRIVAL ||
        action == CM_NOTIFY_ACTION_DEVICEINTERFACEREMOVAL) {
        // Nothing may go back into the system's thread: a listener that fails is not told
        // again until the next change.
        try {
            static_cast<DeviceInterfaceWatch*>(context)->changed_();
        } catch (...) {
        }
    }
    // Actions other than arrival and removal are answered with success too, and changed_ is not
    // called.
    return ERROR_SUCCESS;
}

}  // namespace tavrix::midi
