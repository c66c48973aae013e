// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

#include "model/ParaTable.h"

namespace tavrix {

// What the synchronisation commands need of the editor. Called on the window's thread only.
class SyncEditor {
  public:
    virtual ~SyncEditor() = default;
    // Commits the window's edits: the parameter area into record CurrentControl, the eight
    // global boxes into record 1. Raises an error (and commits nothing more) when a value box
    // holds no decimal number.
    virtual void SaveCurrentPara() = 0;
    // Loads the factory table and shows record CurrentControl in the window.
    virtual void ResetPara() = 0;
    // Writes the table to the current preset file; the old file survives a failed write.
    // Raises the file error on failure.
    virtual void SaveParaToFile() = 0;
    // The control table the dumps are built from.
    virtual const ParaTable& Table() const = 0;
    virtual int32_t CurrentControl() const = 0;
    virtual void SetCurrentControl(int32_t control) = 0;
};

}  // namespace tavrix
