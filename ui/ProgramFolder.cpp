#include "ui/ProgramFolder.h"

#include <unistd.h>
#include <QStandardPaths>
#include <QString>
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

// The file dialogs, the preset label and EXPORT's start path carry paths as the toolkit's
// strings; a folder name that does not survive the trip through them would send the dialogs and
// EXPORT to another, made-up folder.
bool ToolkitCanName(const std::string& folder) {
    return QString::fromUtf8(folder).toUtf8().toStdString() == folder;
}

// "/usr/./bin/" and "/usr/bin" alike.
std::filesystem::path NormalFolder(const std::string& folder) {
    std::filesystem::path normal = std::filesystem::path(folder).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace

std::string ExecutableFolder() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ChooseProgramFolder(const std::string& executableFolder,
                                const std::string& perUserFolder) {
    // An unknown folder must not become "/" by the separator added to it.
    if (!executableFolder.empty() && ToolkitCanName(executableFolder)) {
        std::string portable = WithSeparator(executableFolder);
        if (CanCreateFilesIn(portable)) return portable;
    }
    std::error_code ignored;
    std::filesystem::create_directories(perUserFolder, ignored);
    return WithSeparator(perUserFolder);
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
