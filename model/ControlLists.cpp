// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "model/ControlLists.h"

#include "model/ParaTable.h"

namespace tavrix {

// Holds the fixed item texts of controls and settings and looks them up by position. Stored
// numbers are indexes into these lists, so reordering or inserting entries changes what existing
// numbers mean. TypeListFor and kGlobalSettingLists hand out spans that view the static arrays
// here and own nothing, and ItemAt turns such a span and an index into a text.
const std::array<std::string_view, 21> DefaultParaNames = {
    "A|PAD1", "A|PAD2", "A|PAD3", "A|PAD4", "A|PAD5", "A|PAD6", "A|PAD7",
    "A|PAD8", "B|PAD1", "B|PAD2", "B|PAD3", "B|PAD4", "B|PAD5", "B|PAD6",
    "B|PAD7", "B|PAD8", "Slider", "Knob1",  "Knob2",  "Knob3",  "Knob4"};

namespace {

// The first four entries match kKnobTypes, so those indexes mean the same on every control. Index
// 4 is "CC" here but "CC(Relative)" on a knob.
constexpr std::array<std::string_view, 5> kPadAndSliderTypes = {"NOTE", "PC", "PITCH BEND",
                                                                "AFTER TOUCH", "CC"};
constexpr std::array<std::string_view, 6> kKnobTypes = {
    "NOTE", "PC", "PITCH BEND", "AFTER TOUCH", "CC(Relative)", "CC(Absolute)"};

constexpr std::array<std::string_view, 4> kArpModes = {"UP", "DOWN", "RANDOM", "CHRN"};
constexpr std::array<std::string_view, 6> kArpTimes = {"1", "1/2", "1/4", "1/8", "1/16", "1/32"};
constexpr std::array<std::string_view, 5> kArpOctaves = {"0", "1", "2", "3", "4"};
constexpr std::array<std::string_view, 6> kScales = {"NORM",  "MAJOR", "MINOR",
                                                     "PENTA", "BLUES", "HINDU"};
constexpr std::array<std::string_view, 4> kVelocities = {"VEL", "NORM", "HEAVY", "SOFT"};
constexpr std::array<std::string_view, 4> kPadModes = {"PAD", "NOTE", "CC", "PC"};
constexpr std::array<std::string_view, 6> kBeats = {"1 beat", "2 beat", "3 beat",
                                                    "4 beat", "5 beat", "6 beat"};

}  // namespace

const std::array<std::string_view, 16> kChannelItems = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};

// Each row ties a member to the list its number indexes, so a row's field and items must be
// changed together.
const std::array<GlobalSettingList, 8> kGlobalSettingLists = {{
    {&GlobalSettings::ARPMode, "ARP MODE", kArpModes},
    {&GlobalSettings::ARPTime, "ARP TIME", kArpTimes},
    {&GlobalSettings::ARPOctave, "ARP OCTAVE", kArpOctaves},
    {&GlobalSettings::Scale, "SCALE", kScales},
    {&GlobalSettings::Velocity, "VELOCITY", kVelocities},
    {&GlobalSettings::PadMode, "PAD MODE", kPadModes},
    {&GlobalSettings::Beat, "BEAT TYPE", kBeats},
    {&GlobalSettings::KeyChannel, "KEY CHANNEL", kChannelItems},
}};

std::span<const std::string_view> TypeListFor(int control) {
    // Any number that is not a knob gets the shorter list, even one outside 1..21.
    if (IsKnob(control)) return kKnobTypes;
    return kPadAndSliderTypes;
}

std::optional<std::string_view> ItemAt(std::span<const std::string_view> items, int32_t index) {
    // The sign is tested before the cast to unsigned. With five items, 4 gives the last one, while
    // -1 and 5 give nothing; an empty list never gives an item.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return std::nullopt;
    return items[static_cast<std::size_t>(index)];
}

}  // namespace tavrix
