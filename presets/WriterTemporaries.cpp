// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/WriterTemporaries.h"

#include <unistd.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "presets/ProcessIsGone.h"
#include "presets/Utf8Path.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".tmp";

// The number at the start of text up to the next '.', which it removes with that dot.
std::optional<unsigned long> TakeNumber(std::string_view& text) {
    const std::size_t dot = text.find('.');
    if (dot == 0 || dot == std::string_view::npos) return std::nullopt;
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + dot, number);
    if (error != std::errc() || end != text.data() + dot) return std::nullopt;
    text.remove_prefix(dot + 1);
    return number;
}

// The writer's process id in a temporary's name for fileName; none for any other name.
std::optional<unsigned long> WriterOf(std::string_view name, const std::string& fileName) {
    const std::string prefix = "." + fileName + ".";
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    name.remove_suffix(kSuffix.size() - 1);  // the dot ends the attempt's number
    const std::optional<unsigned long> pid = TakeNumber(name);
    if (!pid || !TakeNumber(name) || !name.empty()) return std::nullopt;
    return pid;
}

bool IsLeftByEndedWriter(const fs::directory_entry& entry, const std::string& fileName) {
    const std::optional<unsigned long> pid =
        WriterOf(Utf8String(entry.path().filename()), fileName);
    if (!pid || *pid == static_cast<unsigned long>(::getpid())) return false;
    // The entry's own type, a link not followed: a link is never one of ours.
    std::error_code error;
    if (!entry.is_regular_file(error) || entry.is_symlink(error) || error) return false;
    return ProcessIsGone(*pid);
}

}  // namespace

std::string WriterTemporaryName(const std::string& fileName, unsigned long pid, int number) {
    return "." + fileName + "." + std::to_string(pid) + "." + std::to_string(number) +
           std::string(kSuffix);
}

void RemoveTemporariesOfEndedWriters(FileSystemCalls& calls, const fs::path& folder,
                                     const std::string& fileName) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsLeftByEndedWriter(*entry, fileName)) {
            calls.unlink(Utf8String(entry->path()).c_str());
        }
    }
}

}  // namespace tavrix
