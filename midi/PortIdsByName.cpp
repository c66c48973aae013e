// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/PortIdsByName.h"

namespace tavrix::midi {

std::vector<MidiPortId> PortIdsByName::IdsOf(const std::vector<std::string>& names) {
    std::vector<MidiPortId> ids;
    ids.reserve(names.size());
    std::map<std::string, int> seen;
    for (const std::string& name : names) {
        // The key's number counts earlier ports of that name in this list: A, B, A first gives ids
        // 1, 2, 3; a later B, A gives 2, 1.
        const auto [entry, added] = ids_.try_emplace({name, seen[name]++}, next_);
        if (added) ++next_;
        ids.push_back(entry->second);
    }
    return ids;
}

}  // namespace tavrix::midi
