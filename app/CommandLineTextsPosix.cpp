// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <cstdio>

#include "app/EditorCommandLine.h"

namespace tavrix {

void PrintCommandLineTexts(const EditorCommandLine& commandLine) {
    std::fputs(commandLine.standardOutput.toUtf8().constData(), stdout);
    std::fputs(commandLine.standardError.toUtf8().constData(), stderr);
}

}  // namespace tavrix
