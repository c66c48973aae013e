// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/IniFile.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "presets/FileError.h"
#include "presets/RegularFile.h"
#include "presets/SafeFileWriter.h"

namespace tavrix {
namespace {

constexpr std::string_view kNewFileLineEnd = "\r\n";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Far above any settings file the program writes; a larger one is not a settings file.
constexpr std::size_t kMaxFileSize = std::size_t{1024} * 1024;

// One line of the file and the line end that followed it ("" for a last line without one).
struct IniLine {
    std::string text;
    std::string end;
};

std::vector<IniLine> SplitLines(std::string_view content) {
    std::vector<IniLine> lines;
    while (!content.empty()) {
        const std::size_t newline = content.find('\n');
        if (newline == std::string_view::npos) {
            lines.push_back({std::string(content), ""});
            break;
        }
        const bool crlf = newline > 0 && content[newline - 1] == '\r';
        const std::size_t textLength = crlf ? newline - 1 : newline;
        lines.push_back({std::string(content.substr(0, textLength)), crlf ? "\r\n" : "\n"});
        content.remove_prefix(newline + 1);
    }
    return lines;
}

std::string JoinLines(const std::vector<IniLine>& lines) {
    std::string content;
    for (const IniLine& line : lines) content += line.text + line.end;
    return content;
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionNameOf(std::string_view line) {
    const std::string_view text = Trim(WithoutByteOrderMark(line));
    if (!text.starts_with('[')) return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// The trimmed key and value of a "key=value" line; nothing for comments and other lines.
std::optional<KeyValue> KeyValueOf(std::string_view line) {
    const std::string_view text = Trim(WithoutByteOrderMark(line));
    if (text.empty() || text.starts_with(';') || text.starts_with('[')) return std::nullopt;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyValue{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

bool IsSection(const IniLine& line, std::string_view section) {
    const auto name = SectionNameOf(line.text);
    return name && EqualsIgnoringCase(*name, section);
}

bool IsKey(const IniLine& line, std::string_view key) {
    const auto entry = KeyValueOf(line.text);
    return entry && EqualsIgnoringCase(entry->key, key);
}

// Where the first section of that name is in the file: its header line and the line after its
// last one. Later sections of the same name are not looked at, as Windows does.
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionRange> FindSection(const std::vector<IniLine>& lines,
                                        std::string_view section) {
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [&](const IniLine& line) { return IsSection(line, section); });
    if (header == lines.end()) return std::nullopt;
    const auto end = std::find_if(std::next(header), lines.end(), [](const IniLine& line) {
        return SectionNameOf(line.text).has_value();
    });
    return SectionRange{static_cast<std::size_t>(header - lines.begin()),
                        static_cast<std::size_t>(end - lines.begin())};
}

std::optional<std::size_t> FindKey(const std::vector<IniLine>& lines, SectionRange range,
                                   std::string_view key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (IsKey(lines[i], key)) return i;
    }
    return std::nullopt;
}

enum class FileState { Missing, Unreadable, Read };

struct FileText {
    FileState state = FileState::Missing;
    std::string text;
};

// The whole file. A file that exists but cannot be read completely is Unreadable, so that a
// writer never replaces it with a part of its lines; so is anything but a regular file and a
// file above kMaxFileSize, whose reading could wait, take memory or run without end.
FileText ReadFileText(const std::string& path) {
    FileSystemCalls& calls = SystemFileCalls();
    std::optional<RegularFile> file;
    try {
        file.emplace(calls, path, O_RDONLY);
    } catch (const FileError& error) {
        return {error.ErrnoValue() == ENOENT ? FileState::Missing : FileState::Unreadable, {}};
    }
    if (file->Status().st_size > static_cast<off_t>(kMaxFileSize))
        return {FileState::Unreadable, {}};
    FileText read{FileState::Read, {}};
    char buffer[4096];
    for (;;) {
        const ssize_t got = calls.read(file->Descriptor(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        // The size is checked again while reading: a file can grow after it was opened.
        if (got < 0 || read.text.size() + static_cast<std::size_t>(got) > kMaxFileSize) {
            return {FileState::Unreadable, {}};
        }
        read.text.append(buffer, static_cast<std::size_t>(got));
    }
    return read;
}

std::string LineEndOf(const std::vector<IniLine>& lines) {
    for (const IniLine& line : lines) {
        if (!line.end.empty()) return line.end;
    }
    return std::string(kNewFileLineEnd);
}

// The key's line in the section gets the new value, or the entry is added after the section's last
// non-blank line, or the section and the entry are added at the end of the file.
void SetEntry(std::vector<IniLine>& lines, std::string_view section, std::string_view key,
              std::string_view value) {
    const std::string lineEnd = LineEndOf(lines);
    const std::string entry = std::string(key) + "=" + std::string(value);
    const auto range = FindSection(lines, section);
    if (range) {
        if (const auto found = FindKey(lines, *range, key)) {
            const std::string_view oldKey = KeyValueOf(lines[*found].text)->key;
            lines[*found].text = std::string(oldKey) + "=" + std::string(value);
            return;
        }
        std::size_t last = range->end - 1;
        while (last > range->header && Trim(lines[last].text).empty()) --last;
        if (lines[last].end.empty()) lines[last].end = lineEnd;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), {entry, lineEnd});
        return;
    }
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = lineEnd;
    lines.push_back({"[" + std::string(section) + "]", lineEnd});
    lines.push_back({entry, lineEnd});
}

// A value enclosed in a pair of single or double quotes is read without them, as the profile
// functions read a value a user typed into the file with quotes.
std::string_view WithoutEnclosingQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key) {
    const FileText file = ReadFileText(path);
    if (file.state != FileState::Read) return {};
    const std::vector<IniLine> lines = SplitLines(file.text);
    const auto range = FindSection(lines, section);
    if (!range) return {};
    const auto found = FindKey(lines, *range, key);
    if (!found) return {};
    return std::string(WithoutEnclosingQuotes(KeyValueOf(lines[*found].text)->value));
}

void WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
    const std::runtime_error failure("Unable to write to " + path);
    // A line end inside the value would turn its rest into lines of their own.
    if (value.find_first_of("\r\n") != std::string_view::npos) throw failure;
    const FileText file = ReadFileText(path);
    if (file.state == FileState::Unreadable) throw failure;
    std::vector<IniLine> lines = SplitLines(file.text);
    SetEntry(lines, section, key, value);
    const std::string content = JoinLines(lines);
    try {
        WriteFileSafely(
            path, std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
    } catch (const FileError&) {
        throw failure;
    }
}

}  // namespace tavrix
