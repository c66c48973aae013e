// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/CommandLineReader.h"

#include <algorithm>

#include "simulator/SimulatorCommand.h"

namespace tavrix::simulator {

// Cuts a byte stream into lines at each newline. Feed adds every piece to the pending line through
// Keep, and Deliver hands a finished line to the handler and resets the state for the next. Text
// after the last newline waits for a later Feed or for Finish, so a line may arrive in several
// pieces.
bool CommandLineReader::Feed(std::string_view bytes, const Handler& handle) {
    for (std::size_t newline; (newline = bytes.find('\n')) != std::string_view::npos;) {
        Keep(bytes.substr(0, newline));
        bytes.remove_prefix(newline + 1);
        if (!Deliver(handle)) return false;
    }
    Keep(bytes);
    return true;
}

bool CommandLineReader::Finish(const Handler& handle) {
    if (pending_.empty() && !tooLong_) return true;
    return Deliver(handle);
}

void CommandLineReader::Keep(std::string_view part) {
    // pending_ never grows past the cap, so this subtraction cannot wrap below zero.
    const std::size_t room = kMaxCommandLineBytes - pending_.size();
    if (part.size() > room) tooLong_ = true;
    pending_.append(part.substr(0, std::min(part.size(), room)));
}

bool CommandLineReader::Deliver(const Handler& handle) {
    // The handler gets a view into pending_, which holds only until the clear below.
    const bool goOn = handle(CommandLine{pending_, tooLong_});
    pending_.clear();
    tooLong_ = false;
    return goOn;
}

}  // namespace tavrix::simulator
