// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/ControlNavigation.h"

#include <array>
#include <cstdlib>
#include <span>

#include "model/ParaTable.h"

namespace tavrix {

namespace {

// The rows of pictures, left to right.
constexpr std::array<int32_t, 5> kTopRow = {17, 18, 19, 20, 21};
constexpr std::array<int32_t, 8> kBankARow = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::array<int32_t, 8> kBankBRow = {9, 10, 11, 12, 13, 14, 15, 16};
// Top to bottom, in the order of RowOf's results; Up and Down step through it by one. The spans
// only point at the arrays, which must therefore have static lifetime.
const std::array<std::span<const int32_t>, 3> kRows = {kTopRow, kBankARow, kBankBRow};

// Horizontal centre of a control's picture in the window.
int32_t CentreX(int32_t control) {
    // Pads 3 and 11 both give 24 + 72 * 2 + 35 = 203; the first knob gives 200 + 37 = 237.
    constexpr int32_t kPadLeft = 24, kPadPitch = 72, kPadHalf = 35;
    constexpr int32_t kSliderCentre = 96;
    constexpr int32_t kKnobLeft = 200, kKnobPitch = 112, kKnobHalf = 37;
    if (IsPad(control)) return kPadLeft + kPadPitch * ((control - 1) % kPadsPerBank) + kPadHalf;
    if (control == kSliderControl) return kSliderCentre;
    return kKnobLeft + kKnobPitch * (control - kFirstKnobControl) + kKnobHalf;
}

// The slider and the knobs share row 0, as does anything else that is not a pad.
std::size_t RowOf(int32_t control) {
    if (!IsPad(control)) return 0;
    return control <= kPadsPerBank ? 1 : 2;
}

// The row must not be empty. On a tie the control further left stays. From the slider at 96, pad 1
// at 59 is 37 away and pad 2 at 131 is 35 away, so Down leads to pad 2.
int32_t NearestInRow(std::span<const int32_t> row, int32_t x) {
    int32_t nearest = row.front();
    for (const int32_t control : row) {
        if (std::abs(CentreX(control) - x) < std::abs(CentreX(nearest) - x)) nearest = control;
    }
    return nearest;
}

std::string ChannelText(const TParaRecord& record) {
    return " on channel " + std::to_string(record.Channel + 1);
}

}  // namespace

std::string ControlAccessibleName(int32_t control) {
    if (IsPad(control)) {
        const char bank = control <= kPadsPerBank ? 'A' : 'B';
        // Pad 11 is in bank B, and (11 - 1) % 8 + 1 = 3 makes it "Pad B3".
        return std::string("Pad ") + bank + std::to_string((control - 1) % kPadsPerBank + 1);
    }
    if (control == kSliderControl) return "Slider";
    return "Knob " + std::to_string(control - kFirstKnobControl + 1);
}

// The type positions are those of the type lists: NOTE, PC, PITCH BEND, AFTER TOUCH, then the
// controller types ("CC"; "CC(Relative)", "CC(Absolute)").
std::string ControlAccessibleDescription(int32_t control, const TParaRecord& record) {
    const std::string value = std::to_string(record.Value);
    // A pad's stored DataType is not looked at: position 0 makes it read as a note.
    switch (IsPad(control) ? 0 : record.DataType) {
        case 0:
            return "note " + value + ChannelText(record);
        case 1:
            return "program " + value + ChannelText(record);
        case 2:
            return "pitch bend" + ChannelText(record);
        case 3:
            return "aftertouch" + ChannelText(record);
        default:
            return "controller " + value + ChannelText(record);
    }
}

int32_t NeighbourControl(int32_t control, ArrowKey key) {
    const std::size_t row = RowOf(control);
    const std::span<const int32_t> cells = kRows[row];
    // The search below has no end test, so control must be one of the 21 in the rows.
    std::size_t column = 0;
    while (cells[column] != control) ++column;
    switch (key) {
        case ArrowKey::Left:
            return column == 0 ? control : cells[column - 1];
        case ArrowKey::Right:
            return column + 1 == cells.size() ? control : cells[column + 1];
        case ArrowKey::Up:
            // Up and Down do not always undo each other: Up from pad 4 at 275 leads to the first
            // knob at 237, but Down from there leads to pad 3, which is 34 away against 38.
            return row == 0 ? control : NearestInRow(kRows[row - 1], CentreX(control));
        case ArrowKey::Down:
            return row + 1 == kRows.size() ? control
                                           : NearestInRow(kRows[row + 1], CentreX(control));
    }
    // Reached only when key is none of the four enumerators.
    return control;
}

}  // namespace tavrix
