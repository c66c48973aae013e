// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/HandlerGuard.h"

#include <cstdio>
#include <exception>
#include <string>

namespace tavrix {

namespace {

void ShowErrorText(ToolkitServices& services, const char* text) noexcept {
    try {
        services.ShowError(text);
    } catch (...) {
        // The error box itself failed (out of memory, say): stderr is all that is left.
        std::fprintf(stderr, "tavrix-q7-editor: %s\n", text);
    }
}

}  // namespace

void RunGuarded(ToolkitServices& services, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorText(services, error.what());
    } catch (...) {
        ShowErrorText(services, "Unknown error");
    }
}

}  // namespace tavrix
