// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// <shellapi.h> needs the types of <windows.h> before it.
#include <windows.h>

#include <shellapi.h>

#include "cli/ProgramArguments.h"
#include "cli/WideText.h"

namespace tavrix::cli {

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(static_cast<HLOCAL>(wide));
    return arguments;
}

}  // namespace tavrix::cli
