// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <windows.h>

#include <climits>
#include <streambuf>
#include <string>
#include <string_view>

#include "cli/ConsoleWriter.h"
#include "cli/WideText.h"

namespace tavrix::cli {
namespace {

// The length of text's longest prefix that ends with a whole UTF-8 sequence: a character cut
// in two by a flush is written once both halves are there.
std::size_t WholeSequencesLength(std::string_view text) {
    std::size_t start = text.size();
    for (int back = 0; back < 4 && start > 0; ++back) {
        const auto byte = static_cast<unsigned char>(text[start - 1]);
        if ((byte & 0xC0) != 0x80) {
            --start;  // the last sequence's lead byte (or an ASCII byte)
            const std::size_t length = byte < 0x80             ? 1
                                       : (byte & 0xE0) == 0xC0 ? 2
                                       : (byte & 0xF0) == 0xE0 ? 3
                                       : (byte & 0xF8) == 0xF0 ? 4
                                                               : 1;
            return text.size() - start >= length ? text.size() : start;
        }
        --start;
    }
    return text.size();  // no lead byte where one must be: malformed, written as it is
}

DWORD ChunkOf(std::size_t size) {
    return static_cast<DWORD>(size > INT_MAX ? INT_MAX : size);
}

// Collects the text and writes it on each flush: as UTF-16 to a console, as bytes otherwise.
class ConsoleBuffer final : public std::streambuf {
  public:
    explicit ConsoleBuffer(DWORD standardHandle) : handle_(::GetStdHandle(standardHandle)) {
        DWORD mode = 0;
        isConsole_ = ::GetConsoleMode(handle_, &mode) != 0;
    }
    ~ConsoleBuffer() override { sync(); }
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        pending_.push_back(traits_type::to_char_type(c));
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int sync() override {
        const std::size_t whole = isConsole_ ? WholeSequencesLength(pending_) : pending_.size();
        const bool written = isConsole_
                                 ? WriteConsoleText(std::string_view(pending_).substr(0, whole))
                                 : WriteBytes(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        return written ? 0 : -1;
    }

  private:
    bool WriteConsoleText(std::string_view utf8) const {
        const std::wstring wide = WideFromUtf8(utf8);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            if (!::WriteConsoleW(handle_, wide.data() + done, ChunkOf(wide.size() - done), &written,
                                 nullptr) ||
                written == 0) {
                return false;
            }
            done += written;
        }
        return true;
    }
    bool WriteBytes(std::string_view bytes) const {
        for (std::size_t done = 0; done < bytes.size();) {
            DWORD written = 0;
            if (!::WriteFile(handle_, bytes.data() + done, ChunkOf(bytes.size() - done), &written,
                             nullptr) ||
                written == 0) {
                return false;
            }
            done += written;
        }
        return true;
    }

    HANDLE handle_;
    bool isConsole_ = false;
    std::string pending_;
};

}  // namespace

std::ostream& ConsoleOutput() {
    static ConsoleBuffer buffer(STD_OUTPUT_HANDLE);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream& ConsoleError() {
    static ConsoleBuffer buffer(STD_ERROR_HANDLE);
    static std::ostream stream(&buffer);
    // Standard error shows each message when it is written.
    stream.setf(std::ios::unitbuf);
    return stream;
}

}  // namespace tavrix::cli
