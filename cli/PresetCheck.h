// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::cli {

// What the editor would change or refuse when it loads this preset file's content and shows
// its controls: a file that is not 21 whole records, names longer than a record holds, values
// that the reader bounds, types that selecting a control brings into its list, and values
// that no box can show. One line each, naming the field; empty when the file loads as stored.
std::vector<std::string> CheckPresetContent(std::span<const uint8_t> content);

// A finding about the file as a whole ("file: ..."): its size says it is no preset file of the
// editor's. The others name one field.
bool IsFileFinding(std::string_view finding);

}  // namespace tavrix::cli
