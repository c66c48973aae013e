#include "ui/ProgramFolder.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tavrix {

namespace {

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Tries to create a file there, as the settings and preset files will be: the folder's
// permission bits alone do not tell (read-only mounts, ACLs).
bool CanCreateFilesIn(const std::string& folder) {
    const std::string probe = folder + ".tavrix-write-probe-" + std::to_string(::getpid());
    bool created = false;
    {
        std::ofstream file(probe, std::ios::binary | std::ios::trunc);
        created = file.is_open();
    }
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return created;
}

}  // namespace

std::string ChooseProgramFolder(const std::string& executableFolder,
                                const std::string& perUserFolder) {
    std::string portable = WithSeparator(executableFolder);
    if (CanCreateFilesIn(portable)) return portable;
    std::error_code ignored;
    std::filesystem::create_directories(perUserFolder, ignored);
    return WithSeparator(perUserFolder);
}

std::string ProgramFolder() {
    return ChooseProgramFolder(
        QCoreApplication::applicationDirPath().toStdString(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

}  // namespace tavrix
