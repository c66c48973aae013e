// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/WakeupPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tavrix::simulator {

// Wraps a non-blocking pipe whose bytes carry no meaning: Notify writes one to make the read end
// readable, and Drain empties it.
WakeupPipe::WakeupPipe() {
    if (pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot create the wake-up pipe");
    }
}

WakeupPipe::~WakeupPipe() {
    close(fds_[0]);
    close(fds_[1]);
}

void WakeupPipe::Notify() const noexcept {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(fds_[1], &byte, 1);
}

void WakeupPipe::Drain() const noexcept {
    char bytes[64];
    // Ends when the empty pipe makes read fail; on a blocking descriptor that last read would wait
    // for the next wake-up.
    while (read(fds_[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace tavrix::simulator
