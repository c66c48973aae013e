// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <filesystem>
#include <string>

#include "presets/FileSystemCalls.h"

namespace tavrix {

// The temporary files the safe writer makes beside the file it replaces: ".NAME.PID.N.tmp",
// NAME the file's name, PID the writing process's id and N the attempt that found a free name.

// The name of attempt number of process pid for the file named fileName.
std::string WriterTemporaryName(const std::string& fileName, unsigned long pid, int number);

// Removes from folder the temporaries of fileName whose process is gone: a save killed before
// it renamed or removed its temporary. Only regular files named exactly so go (a link, a
// folder or any other name is left alone), and never one of a process that still runs, this
// one included, since it may be saving now. Failures are not errors: the save goes on.
void RemoveTemporariesOfEndedWriters(FileSystemCalls& calls, const std::filesystem::path& folder,
                                     const std::string& fileName);

}  // namespace tavrix
