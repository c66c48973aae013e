// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "midi/winmm/DeviceInterfaceWatch.h"

namespace tavrix::testing {

// The configuration manager as a test plays it: it keeps the registrations and raises device
// interface events on them as the system's thread pool would. One at a time: Calls() are
// plain functions, which reach the instance alive.
class FakeConfigurationManager {
  public:
    FakeConfigurationManager() { current_ = this; }
    ~FakeConfigurationManager() { current_ = nullptr; }
    FakeConfigurationManager(const FakeConfigurationManager&) = delete;
    FakeConfigurationManager& operator=(const FakeConfigurationManager&) = delete;

    static midi::DeviceInterfaceWatch::Calls Calls() { return {&Register, &Unregister}; }

    // Raises action on every registration for the class watched.
    void Raise(const GUID& watched, CM_NOTIFY_ACTION action) {
        for (const auto& [handle, registration] : registrations) {
            if (std::memcmp(&registration.watched, &watched, sizeof watched) != 0) continue;
            CM_NOTIFY_EVENT_DATA data{};
            data.FilterType = CM_NOTIFY_FILTER_TYPE_DEVICEINTERFACE;
            data.u.DeviceInterface.ClassGuid = watched;
            registration.callback(reinterpret_cast<HCMNOTIFICATION>(handle), registration.context,
                                  action, &data, sizeof data);
        }
    }

    struct Registration {
        GUID watched;
        PVOID context;
        PCM_NOTIFY_CALLBACK callback;
    };
    std::map<std::uintptr_t, Registration> registrations;
    int failAt = -1;  // the registration, counted from 0, that fails; -1: none
    int registered = 0;

  private:
    static CONFIGRET WINAPI Register(PCM_NOTIFY_FILTER filter, PVOID context,
                                     PCM_NOTIFY_CALLBACK callback, PHCMNOTIFICATION notification) {
        if (current_->registered++ == current_->failAt) return CR_FAILURE;
        const std::uintptr_t handle = current_->next_++;
        current_->registrations[handle] = {filter->u.DeviceInterface.ClassGuid, context, callback};
        *notification = reinterpret_cast<HCMNOTIFICATION>(handle);
        return CR_SUCCESS;
    }
    static CONFIGRET WINAPI Unregister(HCMNOTIFICATION notification) {
        return current_->registrations.erase(reinterpret_cast<std::uintptr_t>(notification)) == 1
                   ? CR_SUCCESS
                   : CR_INVALID_POINTER;
    }

    static inline FakeConfigurationManager* current_ = nullptr;
    std::uintptr_t next_ = 1;
};

}  // namespace tavrix::testing
