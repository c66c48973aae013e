// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <functional>

#ifndef _WIN32
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>
#endif

namespace tavrix::testing {

#ifndef _WIN32

// Runs work on a thread of its own whose effective capabilities are all dropped, so that the
// permission bits of files and folders bind it as they bind an ordinary user, even when the
// tests run as root. Capabilities belong to a thread (the raw capset call changes only the
// caller), so the rest of the process keeps its rights and no user id changes.
inline void RunUnprivileged(const std::function<void()>& work) {
    std::exception_ptr failure;
    std::thread thread([&] {
        try {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
            if (::syscall(SYS_capget, &header, data) != 0) {
                throw std::runtime_error("capget failed");
            }
            for (auto& set : data) set.effective = 0;
            if (::syscall(SYS_capset, &header, data) != 0) {
                throw std::runtime_error("capset failed");
            }
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    thread.join();
    if (failure) std::rethrow_exception(failure);
}

#else

// A read-only file binds every process on Windows, an administrator's too: nothing to drop.
inline void RunUnprivileged(const std::function<void()>& work) {
    work();
}

#endif

}  // namespace tavrix::testing
