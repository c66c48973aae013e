// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>
#include <filesystem>

#include "presets/Utf8Path.h"

namespace tavrix {

namespace {

// The folder in the system's notation, ending with its separator.
std::string NativeFolder(const std::string& folder) {
    QString native = QDir::toNativeSeparators(QString::fromStdString(folder));
    if (!native.endsWith(QDir::separator())) native += QDir::separator();
    return native.toStdString();
}

// Tries to create a file there, as the settings and preset files will be: the folder's
// permission bits alone do not tell (read-only mounts, ACLs, a program folder under
// "Program Files"). The probe removes itself.
bool CanCreateFilesIn(const std::string& folder) {
    QTemporaryFile probe(QString::fromStdString(folder) +
                         QStringLiteral(".tavrix-write-probe-XXXXXX"));
    return probe.open();
}

// The file dialogs, the preset label and EXPORT's start path carry paths as the toolkit's
// strings; a folder name that does not survive the trip through them would send the dialogs and
// EXPORT to another, made-up folder.
bool ToolkitCanName(const std::string& folder) {
    return QString::fromUtf8(folder).toUtf8().toStdString() == folder;
}

// "/usr/./bin/" and "/usr/bin" alike.
std::filesystem::path NormalFolder(const std::string& folder) {
    std::filesystem::path normal = Utf8Path(folder).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace

std::string ChooseProgramFolder(const std::string& executableFolder,
                                const std::string& perUserFolder) {
    // An unknown folder must not become the root folder by the separator added to it.
    if (!executableFolder.empty() && ToolkitCanName(executableFolder)) {
        std::string portable = NativeFolder(executableFolder);
        if (CanCreateFilesIn(portable)) return portable;
    }
    QDir().mkpath(QString::fromStdString(perUserFolder));
    return NativeFolder(perUserFolder);
}

bool IsSharedProgramFolder(const std::string& executableFolder) {
    const std::filesystem::path folder = NormalFolder(executableFolder);
    for (const char* shared : {"/usr/bin", "/usr/local/bin", "/bin", TAVRIX_INSTALLED_BINDIR}) {
        if (folder == NormalFolder(shared)) return true;
    }
    return false;
}

std::string ProgramFolder() {
    const std::string executableFolder = ExecutableFolder();
    const std::string perUserFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    // Installed, the editor shares its folder with every other program, and root may write
    // there: its files go to the user's folder all the same.
    if (IsSharedProgramFolder(executableFolder)) {
        return ChooseProgramFolder(perUserFolder, perUserFolder);
    }
    return ChooseProgramFolder(executableFolder, perUserFolder);
}

}  // namespace tavrix
