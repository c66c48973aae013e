// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <windows.h>

#include <limits>

#include "presets/ProcessIsGone.h"

namespace tavrix {

// Windows refuses an id no process has as an invalid parameter; a process that has ended but
// whose object another program still holds open is gone as well.
bool ProcessIsGone(unsigned long pid) {
    if (pid == 0 || pid > std::numeric_limits<DWORD>::max()) return false;
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD exitCode = 0;
    const bool ended = ::GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}

}  // namespace tavrix
