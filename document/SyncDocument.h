// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

#include "document/ParameterArea.h"
#include "model/ParaTable.h"

namespace tavrix {

// What the device link does with the editor's document: the synchronisation commands build
// their dumps from the table, commit the window's edits into it, reset it and save it; the
// SysEx receiver stores a device dump in it. EditorDocument implements it. Used on the window's
// thread only.
class SyncDocument {
  public:
    virtual ~SyncDocument() = default;

    virtual ParaTable& Table() = 0;
    virtual const ParaTable& Table() const = 0;
    virtual int32_t CurrentControl() const = 0;
    virtual void SetCurrentControl(int32_t control) = 0;
    // SaveCurrentPara: the parameter area into record CurrentControl, the eight global boxes
    // into record 1. Throws, storing nothing, for a value box without a number.
    virtual void SaveCurrentPara(const ParameterArea& area, const GlobalSettings& globalBoxes) = 0;
    // Loads the factory table; the caller refreshes the window. Writes no file.
    virtual void ResetPara() = 0;
    // Writes the table to the current preset file; the old file survives a failed write.
    // Raises the file error on failure.
    virtual void SaveParaToFile() const = 0;
};

}  // namespace tavrix
