// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "midi/driver/MidiPortInfo.h"

namespace tavrix::midi {

// Identities for the ports of a system that knows a port only by its position and its name
// (the Windows multimedia system): the n-th port of a name keeps the id it got when it was
// first listed, for the whole run, also while it is gone. Two devices of the same name cannot
// be told apart there: when the first of them goes, the second takes its id. Not thread-safe.
class PortIdsByName {
  public:
    // The ids of the ports listed now, in the list's order.
    std::vector<MidiPortId> IdsOf(const std::vector<std::string>& names);

  private:
    std::map<std::pair<std::string, int>, MidiPortId> ids_;
    MidiPortId next_ = 1;
};

}  // namespace tavrix::midi
