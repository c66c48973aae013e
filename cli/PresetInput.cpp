#include "cli/PresetInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "presets/FileError.h"
#include "presets/PresetFile.h"

namespace tavrix::cli {

ParaTable LoadPresetTable(const std::string& path) {
    ParaTable table;
    LoadParaFromFile(path, table);
    return table;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError(errno);
    std::vector<uint8_t> bytes;
    uint8_t chunk[8192];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw FileError(error);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace tavrix::cli
