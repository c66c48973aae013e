// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The settings reader and writer on any file content and any value. Properties: a value
// that can be written is read back as written; a value with a line end is refused and the
// file stays as it was; besides the one entry (and the section header and line end it may
// need) every line of the file is kept byte for byte.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "presets/IniFile.h"
#include "presets/Settings.h"

using namespace tavrix;

namespace {

// The file's lines, each with the line end that follows it.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

// "FilePath=value" (the key in any case), with or without a line end.
bool IsNewEntry(const std::string& line, const std::string& value) {
    std::string_view text(line);
    if (text.ends_with("\r\n"))
        text.remove_suffix(2);
    else if (text.ends_with('\n'))
        text.remove_suffix(1);
    return text.size() == 9 + value.size() && StartsWithIgnoringCase(text, "filepath=") &&
           text.substr(9) == value;
}

bool IsEntry(std::string_view line) {
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos &&
           StartsWithIgnoringCase(line.substr(first), "filepath");
}

bool IsSectionHeader(const std::string& line) {
    return line == "[System]\r\n" || line == "[System]\n";
}

bool OnlyTheEntryChanged(const std::string& before, const std::string& after,
                         const std::string& value) {
    const std::vector<std::string> old = LinesOf(before), now = LinesOf(after);
    std::size_t prefix = 0, suffix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::vector<std::string> gone(old.begin() + prefix, old.end() - suffix);
    std::vector<std::string> added(now.begin() + prefix, now.end() - suffix);
    if (gone.empty() && added.empty()) return true;
    if (gone.size() > 1 || added.empty()) return false;
    if (gone.size() == 1) {
        if (added.size() == 1 && IsEntry(gone[0]) && IsNewEntry(added[0], value)) return true;
        // The last line had no line end; it gets one before the lines that follow it.
        const bool endAdded =
            gone[0].back() != '\n' && (added[0] == gone[0] + "\r\n" || added[0] == gone[0] + "\n");
        if (!endAdded) return false;
        added.erase(added.begin());
    }
    return !added.empty() && IsNewEntry(added.back(), value) &&
           std::all_of(added.begin(), added.end() - 1, IsSectionHeader);
}

// A value the file holds as it is: not trimmed or unquoted by the reader.
bool ReadsBackAsWritten(const std::string& value) {
    if (value.empty()) return true;
    const bool blankAtAnEnd = std::string_view(" \t").find(value.front()) != std::string::npos ||
                              std::string_view(" \t").find(value.back()) != std::string::npos;
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return !blankAtAnEnd && !quoted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    static const std::string path = folder.Path(std::string(kSettingsFileName));
    FuzzedDataProvider input(data, size);
    const std::string value = input.ConsumeRandomLengthString(300);
    const std::string before = input.ConsumeRemainingBytesAsString();
    fuzz::WriteWholeFile(path,
                         std::span(reinterpret_cast<const uint8_t*>(before.data()), before.size()));
    const bool writable = value.find_first_of("\r\n") == std::string::npos;
    try {
        WriteIniString(path, kSettingsSection, kSettingsFilePathKey, value);
        fuzz::Check(writable, "a value with a line end is refused");
    } catch (const std::runtime_error&) {
        fuzz::Check(!writable, "a value without a line end is written");
        fuzz::Check(fuzz::ReadWholeFile(path) == before, "a refused write leaves the file alone");
        return 0;
    }
    const std::string after = fuzz::ReadWholeFile(path);
    if (ReadsBackAsWritten(value)) {
        fuzz::Check(ReadIniString(path, kSettingsSection, kSettingsFilePathKey) == value,
                    "a value written is read back");
    }
    fuzz::Check(OnlyTheEntryChanged(before, after, value),
                "every other line is kept byte for byte");
    return 0;
}
