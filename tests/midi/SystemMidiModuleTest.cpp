// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The system's MIDI drivers loaded from the module beside this program, as the editor loads
// them.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "midi/MidiDriverFactory.h"
#include "midi/MidiError.h"
#include "tests/support/MissingComponent.h"

namespace tavrix::midi {
namespace {

constexpr const char* kModule = "tavrix_system_midi.so";

// The file whose code an object's virtual functions are.
std::string FileOfVirtualFunctions(const MidiDriver& driver) {
    const void* table = *reinterpret_cast<const void* const*>(&driver);
    Dl_info info{};
    if (dladdr(table, &info) == 0 || info.dli_fname == nullptr) return "";
    return std::filesystem::path(info.dli_fname).filename();
}

TEST(SystemMidiModuleTest, OpensTheJackClientFromTheModule) {
    if (!JackServerAnswers()) SKIP_WITHOUT_COMPONENT("no JACK server answers");
    const std::unique_ptr<MidiDriver> driver = CreateMidiDriver(MidiBackend::Jack);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(FileOfVirtualFunctions(*driver), kModule);
}

// The sequencer's failure is raised inside the module and caught here, by its type.
TEST(SystemMidiModuleTest, OpensAlsaOrRaisesItsFailureAsMidiError) {
    try {
        const std::unique_ptr<MidiDriver> driver = CreateMidiDriver(MidiBackend::Alsa);
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(FileOfVirtualFunctions(*driver), kModule);
    } catch (const MidiError& error) {
        EXPECT_NE(std::string(error.what()), "");
    }
}

}  // namespace
}  // namespace tavrix::midi
