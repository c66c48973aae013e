// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>

namespace tavrix {

// The folder that holds System.ini and, by default, customer.cus, in the system's own notation
// (backslashes on Windows) and ending with its separator.
// executableFolder when it is known (not empty), the toolkit's strings can hold its name (valid
// UTF-8) and the user can create files there (a portable installation), otherwise
// perUserFolder, created when missing. When that cannot be created or written either it is still
// returned: the first write of the settings then fails with "Unable to write to ...".
std::string ChooseProgramFolder(const std::string& executableFolder,
                                const std::string& perUserFolder);

// The folder of the running executable as the system names it, ending with its separator;
// empty when the system does not tell. On Linux the bytes of the name are unchanged; on Windows
// the UTF-16 name is given as UTF-8.
std::string ExecutableFolder();

// Whether executableFolder is a folder of installed programs (/usr/bin, /usr/local/bin, /bin,
// the build's installation folder), which no program's data belongs in.
bool IsSharedProgramFolder(const std::string& executableFolder);

// ChooseProgramFolder for ExecutableFolder() and the per-user application data folder
// (QStandardPaths::AppDataLocation); always the per-user folder for an executable in a shared
// program folder. Needs the QCoreApplication.
std::string ProgramFolder();

}  // namespace tavrix
