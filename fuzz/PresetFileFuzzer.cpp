// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The preset reader and the record codec on any file content. Properties: every record
// decodes to one that encodes and decodes to itself; a table loaded, saved and loaded again
// is the same table, in a file of exactly 21 records.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "presets/PresetRecord.h"

using namespace tavrix;

namespace {

void CheckRecordRoundTrips(std::span<const uint8_t> data) {
    for (; data.size() >= kPresetRecordSize; data = data.subspan(kPresetRecordSize)) {
        const TParaRecord record = DecodePresetRecord(data.first<kPresetRecordSize>());
        fuzz::Check(record.ParaName.size() <= kMaxNameLength, "a name is at most 80 bytes");
        fuzz::Check(DecodePresetRecord(EncodePresetRecord(record)) == record,
                    "a decoded record encodes to itself");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    static const std::string input = folder.Path("input.cus");
    static const std::string saved = folder.Path("saved.cus");
    const std::span<const uint8_t> bytes(data, size);
    CheckRecordRoundTrips(bytes);

    fuzz::WriteWholeFile(input, bytes);
    ParaTable loaded;
    ResetParaTable(loaded);
    LoadParaFromFile(input, loaded);
    for (int control = 1; control <= kControlCount; ++control) {
        fuzz::Check(loaded[control].Value <= 127 && loaded[control].Channel <= 15 &&
                        loaded[control].DataType <= 6,
                    "Value, Channel and DataType are bounded from above");
    }

    SaveParaToFile(saved, loaded);
    fuzz::Check(fuzz::ReadWholeFile(saved).size() == kPresetFileSize, "a saved file is 4536 bytes");
    ParaTable reloaded;
    LoadParaFromFile(saved, reloaded);
    fuzz::Check(reloaded == loaded, "load, save and load give the same table");
    return 0;
}
