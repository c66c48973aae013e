// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <stdexcept>
#include <string>

namespace tavrix {

// The text the run-time library gives a failed file operation's errno: "File not found",
// "File access denied", "Disk full", or "I/O error <n>" for codes without a text of their own.
std::string FileErrorText(int errnoValue);

// A failed open, read, write, sync, close or rename of a preset file. what() is the
// FileErrorText of ErrnoValue(), which the window shows in its error box unchanged.
class FileError : public std::runtime_error {
  public:
    explicit FileError(int errnoValue);

    int ErrnoValue() const noexcept { return errno_; }

  private:
    int errno_;
};

}  // namespace tavrix
