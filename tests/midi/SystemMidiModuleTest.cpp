// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The system's MIDI drivers loaded from their module, as the editor loads them. The program is
// built twice over: beside the module (the JACK case, on the test server), and as a copy in a
// folder without it (the missing case).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "midi/MidiDriverFactory.h"
#include "midi/MidiError.h"

namespace tavrix::midi {
namespace {

constexpr const char* kModule = "tavrix_system_midi.so";

bool ModuleBesideProgram() {
    return std::filesystem::exists(std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                   kModule);
}

// The file whose code an object's virtual functions are.
std::string FileOfVirtualFunctions(const MidiDriver& driver) {
    const void* table = *reinterpret_cast<const void* const*>(&driver);
    Dl_info info{};
    if (dladdr(table, &info) == 0 || info.dli_fname == nullptr) return "";
    return std::filesystem::path(info.dli_fname).filename();
}

TEST(SystemMidiModuleTest, OpensTheJackClientFromTheModule) {
    if (!ModuleBesideProgram()) GTEST_SKIP() << "the copy without the module";
    if (!JackServerAnswers()) GTEST_SKIP() << "no JACK server answers";
    const std::unique_ptr<MidiDriver> driver = CreateMidiDriver(MidiBackend::Jack);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(FileOfVirtualFunctions(*driver), kModule);
}

// The sequencer's failure is raised inside the module and caught here, by its type.
TEST(SystemMidiModuleTest, OpensAlsaOrRaisesItsFailureAsMidiError) {
    if (!ModuleBesideProgram()) GTEST_SKIP() << "the copy without the module";
    try {
        const std::unique_ptr<MidiDriver> driver = CreateMidiDriver(MidiBackend::Alsa);
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(FileOfVirtualFunctions(*driver), kModule);
    } catch (const MidiError& error) {
        EXPECT_NE(std::string(error.what()), "");
    }
}

TEST(SystemMidiModuleMissingTest, EverySystemDriverRaisesTheMissingModule) {
    if (ModuleBesideProgram()) GTEST_SKIP() << "the module lies beside this copy";
    for (MidiBackend backend : {MidiBackend::Alsa, MidiBackend::Jack}) {
        SCOPED_TRACE(std::string(MidiBackendName(backend)));
        try {
            CreateMidiDriver(backend);
            ADD_FAILURE() << "a driver without its module";
        } catch (const MidiError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("The editor's ALSA and JACK MIDI module cannot be loaded: ", 0),
                      0u)
                << text;
            EXPECT_NE(text.find(kModule), std::string::npos) << text;
        }
    }
    EXPECT_THROW(OpenMidiDriver(std::nullopt), MidiError);
}

}  // namespace
}  // namespace tavrix::midi
