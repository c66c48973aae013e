// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/ControlClipboard.h"

#include "model/ControlBounds.h"

namespace tavrix {

// Whatever is not a pad counts as Fader, even a number outside the table, which is why
// CanPasteOnto checks the range itself.
ControlClipboard::Kind ControlClipboard::KindOf(int32_t control) {
    return IsPad(control) ? Kind::Pad : Kind::Fader;
}

// Takes the values, not a reference, so later edits of the record do not reach the clipboard. The
// caller must pass a valid control.
void ControlClipboard::Copy(const ParaTable& table, int32_t control) {
    const TParaRecord& record = table[control];
    copied_ = Settings{.kind = KindOf(control),
                       .DataType = record.DataType,
                       .ControlMode = record.ControlMode,
                       .Value = record.Value,
                       .Channel = record.Channel,
                       .Disabled = record.Disabled};
}

bool ControlClipboard::CanPasteOnto(int32_t control) const {
    return copied_ && control >= 1 && control <= kControlCount && copied_->kind == KindOf(control);
}

bool ControlClipboard::PasteOnto(ParaTable& table, int32_t control) const {
    if (!CanPasteOnto(control)) return false;
    TParaRecord& record = table[control];
    // Bounded for the target while copied_ keeps the original type, so a paste onto the slider
    // does not spoil a later one onto a knob.
    record.DataType = DataTypeOnSelection(control, copied_->DataType);
    record.ControlMode = copied_->ControlMode;
    record.Value = copied_->Value;
    record.Channel = copied_->Channel;
    record.Disabled = copied_->Disabled;
    return true;
}

bool ControlClipboard::PasteOntoBank(ParaTable& table, int32_t pad) const {
    // CanPasteOnto answers alike for the whole bank, so the loop below cannot stop with half of it
    // pasted.
    if (!IsPad(pad) || !CanPasteOnto(pad)) return false;
    for (const int32_t control : PadsOfBank(pad)) PasteOnto(table, control);
    return true;
}

std::vector<int32_t> PadsOfBank(int32_t pad) {
    if (!IsPad(pad)) return {};
    // Pad 8 gives 1 and pad 9 gives 9.
    const int32_t first = pad <= kPadsPerBank ? 1 : kPadsPerBank + 1;
    std::vector<int32_t> pads;
    for (int32_t control = first; control < first + kPadsPerBank; ++control) {
        pads.push_back(control);
    }
    return pads;
}

}  // namespace tavrix
