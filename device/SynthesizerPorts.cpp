// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/SynthesizerPorts.h"

#include <algorithm>

namespace tavrix {

namespace {

// Recognises a synthesizer port by comparing the start of its name with each known prefix in turn.
// A name shorter than the prefix is turned away first, since std::equal would read past its end.
bool BeginsWith(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), name.begin(), [](char wanted, char given) {
        return given == wanted || (wanted == ' ' && given == '-');
    });
}

}  // namespace

bool IsSynthesizerPortName(std::string_view name) {
    return std::any_of(kSynthesizerPortPrefixes.begin(), kSynthesizerPortPrefixes.end(),
                       [name](std::string_view prefix) { return BeginsWith(name, prefix); });
}

}  // namespace tavrix
