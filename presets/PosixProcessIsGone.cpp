// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <limits>

#include "presets/ProcessIsGone.h"

namespace tavrix {

// Signal 0 sends nothing; it only asks whether the process exists. EPERM means it does.
bool ProcessIsGone(unsigned long pid) {
    if (pid == 0 || pid > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace tavrix
