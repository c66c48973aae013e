// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/TableView.h"

#include "cli/JsonText.h"
#include "cli/TerminalText.h"
#include "model/AnsiText.h"
#include "model/ControlBounds.h"
#include "model/ControlLists.h"

namespace tavrix::cli {
namespace {

constexpr std::string_view kNoSelection = "(none)";
constexpr std::string_view kHidden = "-";

// Text longer than the width is kept whole, and the two closing spaces still part it from the next
// column. "17" at width 7 gets five spaces of padding and the two of the gap, nine characters in
// all.
std::string Padded(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width) padded.append(width - padded.size(), ' ');
    return padded + "  ";
}

std::string_view TextOr(const std::optional<std::string_view>& text, std::string_view missing) {
    return text ? *text : missing;
}

// The null is written without quotes, so a box without a selection stays distinct from one whose
// text is empty.
std::string JsonTextOrNull(const std::optional<std::string_view>& text) {
    return text ? JsonString(*text) : "null";
}

// Two kinds of missing text are kept apart: "-" for a box the window hides, "(none)" for a box
// shown without a selection.
std::string ControlLine(const ShownControl& shown) {
    const std::string_view type =
        shown.typeAndChannelShown ? TextOr(shown.typeText, kNoSelection) : kHidden;
    const std::string_view channel =
        shown.typeAndChannelShown ? TextOr(shown.channelText, kNoSelection) : kHidden;
    // The widths repeat those of the heading in TableText and must change with them. The name is
    // escaped before it is padded, so that the added characters of an escape count towards its
    // column. The channel comes last and needs no padding.
    return Padded(std::to_string(shown.control), 7) + Padded(TerminalText(shown.name), 20) +
           Padded(type, 12) + Padded(std::to_string(shown.value), 5) + std::string(channel) + "\n";
}

// Type and channel are written for a pad too; typeAndChannelShown tells the reader that the window
// hides them. The channel is the stored number, not the text of its box.
std::string ControlJson(const ShownControl& shown) {
    return "{\"control\": " + std::to_string(shown.control) +
           ", \"name\": " + JsonString(shown.name) +
           ", \"dataType\": " + std::to_string(shown.dataType) +
           ", \"type\": " + JsonTextOrNull(shown.typeText) +
           ", \"value\": " + std::to_string(shown.value) +
           ", \"channel\": " + std::to_string(shown.channel) +
           ", \"typeAndChannelShown\": " + (shown.typeAndChannelShown ? "true" : "false") + "}";
}

std::string GlobalJson(const ShownGlobal& shown) {
    return "{\"field\": " + JsonString(RecordFieldName(shown.field)) +
           ", \"caption\": " + JsonString(shown.caption) +
           ", \"value\": " + std::to_string(shown.value) +
           ", \"text\": " + JsonTextOrNull(shown.text) + "}";
}

// The indents fit an array one level inside the object that TableJson writes: items at four
// spaces, the closing bracket at two. An empty vector still gives a valid array.
template <typename Item, typename Format>
std::string JsonArray(const std::vector<Item>& items, Format format) {
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        json += (i == 0 ? "\n    " : ",\n    ") + format(items[i]);
    }
    return json + "\n  ]";
}

}  // namespace

std::vector<ShownControl> ShownControls(const ParaTable& table) {
    std::vector<ShownControl> shown;
    for (int control = 1; control <= kControlCount; ++control) {
        const TParaRecord& record = table[control];
        ShownControl view;
        view.control = control;
        view.name = AnsiToUtf8(record.ParaName);
        view.typeAndChannelShown = !IsPad(control);
        // The bounded type may differ from the stored one. It must be set before typeText, which
        // looks up the bounded value.
        view.dataType = DataTypeOnSelection(control, record.DataType);
        view.typeText = ItemAt(TypeListFor(control), view.dataType);
        view.value = record.Value;
        view.channel = record.Channel;
        // The channel is not bounded as the type is: the stored number is kept in view.channel,
        // and the text is whatever ItemAt finds for it.
        view.channelText = ItemAt(kChannelItems, record.Channel);
        shown.push_back(std::move(view));
    }
    return shown;
}

std::vector<ShownGlobal> ShownGlobals(const ParaTable& table) {
    std::vector<ShownGlobal> shown;
    const GlobalSettings& global = GlobalSettingsOf(table);
    for (std::size_t i = 0; i < kGlobalSettingLists.size(); ++i) {
        const GlobalSettingList& list = kGlobalSettingLists[i];
        // Each list carries a pointer to the member it describes. GlobalRecordField gets the same
        // index, so its order must match that of kGlobalSettingLists, or a value would appear
        // under another field's name.
        const int32_t value = global.*list.field;
        shown.push_back({GlobalRecordField(i), list.caption, value, ItemAt(list.items, value)});
    }
    return shown;
}

// Both views build on ShownControls and ShownGlobals, so the text and the JSON start from the same
// values.
std::string TableText(const ParaTable& table) {
    std::string text = Padded("Control", 7) + Padded("Name", 20) + Padded("Type", 12) +
                       Padded("Value", 5) + "Channel\n";
    for (const ShownControl& control : ShownControls(table)) text += ControlLine(control);
    text += "\n";
    for (const ShownGlobal& global : ShownGlobals(table)) {
        text += Padded(global.caption, 11) + std::string(TextOr(global.text, kNoSelection)) + "\n";
    }
    return text;
}

std::string TableJson(const ParaTable& table) {
    return "{\n  \"controls\": " + JsonArray(ShownControls(table), ControlJson) +
           ",\n  \"globals\": " + JsonArray(ShownGlobals(table), GlobalJson) + "\n}\n";
}

}  // namespace tavrix::cli
