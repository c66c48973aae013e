// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "model/ParaTable.h"

namespace tavrix {

// Loads the factory values into the table: names, types, values and channels of all 21
// controls and the global settings of record 1. NameEditor, ControlMode, Disabled and the
// global fields of records 2..21 keep what they held.
void ResetParaTable(ParaTable& table);

}  // namespace tavrix
