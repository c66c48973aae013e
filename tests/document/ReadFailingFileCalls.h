// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>

#include "tests/support/PassThroughFileCalls.h"

namespace tavrix::testing {

// The system's calls, except that once armed, reading fails with EIO after a given number of
// bytes: a file that breaks off in the middle of its records, as a failing disk or a dropped
// network share does.
class ReadFailingFileCalls final : public test_support::PassThroughFileCalls {
  public:
    // Reads from now on fail once bytes were read; nothing: reads no longer fail.
    void FailReadsAfter(std::optional<std::size_t> bytes) {
        readable_ = bytes;
        read_ = 0;
    }

    ssize_t read(int fd, void* data, std::size_t size) override {
        if (!readable_) return real_.read(fd, data, size);
        if (read_ >= *readable_) {
            errno = EIO;
            return -1;
        }
        const ssize_t got = real_.read(fd, data, std::min(size, *readable_ - read_));
        if (got > 0) read_ += static_cast<std::size_t>(got);
        return got;
    }

  private:
    std::optional<std::size_t> readable_;
    std::size_t read_ = 0;
};

}  // namespace tavrix::testing
