// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The system's MIDI for the editor: the drivers live in a module (SystemMidiModule.h), loaded
// the first time one of them is asked for, which is after the window's first paint.

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "midi/MidiDriverFactory.h"
#include "midi/MidiError.h"
#include "midi/SystemMidiDrivers.h"
#include "midi/SystemMidiModule.h"

namespace tavrix::midi {

namespace {

// The module lies beside the program in the build folder, and in the program's own folder of
// libraries once installed (the path is relative to the folder of programs). It is opened by
// its full path, not by name through a run path of the program: the sanitizers' dlopen
// interceptors make their own library the caller, whose run path is searched instead.
std::filesystem::path ProgramFolder() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

void* OpenModule(std::string& failures) {
    const std::filesystem::path folder = ProgramFolder();
    for (const std::filesystem::path& path :
         {folder / TAVRIX_SYSTEM_MIDI_MODULE, folder / TAVRIX_SYSTEM_MIDI_MODULE_INSTALLED}) {
        // Local: the module's copy of the midi base stays its own. Never closed: the drivers'
        // code is in it.
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        failures += failures.empty() ? "" : "; ";
        failures += dlerror();
    }
    return nullptr;
}

const SystemMidiModuleEntries& LoadModule() {
    std::string failures;
    void* module = OpenModule(failures);
    if (module == nullptr) {
        throw MidiError("The editor's ALSA and JACK MIDI module cannot be loaded: " + failures);
    }
    using EntryPoint = const SystemMidiModuleEntries* (*)();
    // POSIX guarantees that a function's address survives the round trip through void*.
    auto entryPoint = reinterpret_cast<EntryPoint>(dlsym(module, kSystemMidiModuleEntryPoint));
    if (entryPoint == nullptr) {
        throw MidiError(std::string("The editor's ALSA and JACK MIDI module is not its own: ") +
                        dlerror());
    }
    return *entryPoint();
}

// A failed load raises its MidiError at every call, so each caller can show it.
const SystemMidiModuleEntries& Module() {
    static const SystemMidiModuleEntries& entries = LoadModule();
    return entries;
}

}  // namespace

std::unique_ptr<MidiDriver> CreateAlsaMidiDriver() {
    return Module().createAlsaMidiDriver();
}

std::unique_ptr<MidiDriver> OpenJackMidiDriver(std::string* failure) {
    return Module().openJackMidiDriver(failure);
}

std::unique_ptr<MidiDriver> OpenWinMmMidiDriver() {
    return nullptr;
}

bool JackServerAnswers() {
    return Module().jackServerAnswers();
}

}  // namespace tavrix::midi
