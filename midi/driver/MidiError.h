// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <stdexcept>

namespace tavrix::midi {

// Raised by the port layer: the system's text for a failed MIDI call, or the text of an index
// outside a port list. Callers show the text as it stands.
class MidiError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tavrix::midi
