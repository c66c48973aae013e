// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/e2e/FluidSynthProgram.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace tavrix::e2e {
namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace

std::string FluidSynthProgram::WhyUnavailable() {
    if (!OnPath("fluidsynth")) return "fluidsynth is not installed";
    if (access(kSoundFont, R_OK) != 0) return std::string(kSoundFont) + " is missing";
    return {};
}

// As a user starts it: FluidSynth's defaults name the client and connect no port.
FluidSynthProgram::FluidSynthProgram()
    : process_("fluidsynth", {"-a", "jack", "-m", "jack", kSoundFont}) {}

}  // namespace tavrix::e2e
