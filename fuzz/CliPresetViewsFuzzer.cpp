// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The command line on any file content, as show, check, diff, push and set take it in through
// its one file reader. Properties: the reader gives a regular file's bytes as written; no text
// view prints a control character but its line ends, C1 controls included (a name cannot drive
// the user's terminal), the JSON views hold none raw either, escaping is idempotent, push's
// table keeps the reader's bounds, and set accepts a value only within check's bounds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/PresetCheck.h"
#include "cli/PresetEdit.h"
#include "cli/PresetInput.h"
#include "cli/TableDiff.h"
#include "cli/TableView.h"
#include "cli/TerminalText.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "model/ResetPara.h"

using namespace tavrix;

namespace {

// C0 but the newline, DEL, and the C1 controls as UTF-8 (C2 80 .. C2 9F).
bool HoldsNoControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && text[i] != '\n') || byte == 0x7F) return false;
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80;
        if (c1) return false;
    }
    return true;
}

void CheckSafe(const std::string& text, const char* property) {
    fuzz::Check(HoldsNoControlCharacter(text), property);
}

// Control 17's Value set to a number the input chooses.
void CheckSet(std::span<const uint8_t> content) {
    const int32_t value = content.empty() ? 0 : static_cast<int32_t>(content.back()) - 64;
    const cli::FieldEdit edit{"17", "Value", std::to_string(value), false};
    const auto edited = cli::EditPresetContent(content, edit);
    if (const auto* table = std::get_if<cli::EditedTable>(&edited)) {
        fuzz::Check(value >= 0 && value <= 127, "set accepts a Value only within 0..127");
        fuzz::Check(table->table[17].Value == value, "set stores the value it accepted");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    static const std::string input = folder.Path("input.cus");
    fuzz::WriteWholeFile(input, std::span<const uint8_t>(data, size));
    const std::vector<uint8_t> read = cli::ReadFileBytes(input);
    fuzz::Check(read.size() == size && std::equal(read.begin(), read.end(), data),
                "the reader gives a file's bytes as written");
    const std::span<const uint8_t> content(read);
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string shown = cli::TerminalText(raw);
    CheckSafe(shown, "escaped text holds no control character");
    fuzz::Check(cli::TerminalText(shown) == shown, "escaping escaped text changes nothing");

    for (const std::string& finding : cli::CheckPresetContent(content)) {
        CheckSafe(finding, "a finding of check holds no control character");
    }
    const ParaTable table = cli::TableFromContent(content);
    for (int control = 1; control <= kControlCount; ++control) {
        fuzz::Check(table[control].Value <= 127 && table[control].Channel <= 15,
                    "the table push sends keeps the reader's bounds");
    }
    CheckSafe(cli::TableText(table), "show prints no control character");
    CheckSafe(cli::TableJson(table), "show --json holds no raw control character");
    ParaTable factory;
    ResetParaTable(factory);
    const auto differences = cli::DiffTables(factory, table);
    for (const cli::FieldDifference& difference : differences) {
        CheckSafe(cli::DifferenceLine(difference), "diff prints no control character");
    }
    CheckSafe(cli::DifferencesJson(differences), "diff --json holds no raw control character");
    CheckSet(content);
    return 0;
}
